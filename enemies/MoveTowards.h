#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::anim {
class ClipPlayer;
}

namespace game {

/// A walker: plays "walk" and walks straight toward `target` at `speed` until a collider whose own
/// object is tagged "Enemy" enters its trigger; from then on it plays "idle" and never walks again.
class MoveTowards : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    float speed = 0.f;  ///< units per second

    engine::anim::ClipPlayer* anim = nullptr;  ///< the clip player of the same object, looked up at start
    bool Trig = false;                         ///< set once the walker has met an enemy

    static void describe(engine::Describe<MoveTowards>& d);

    void onFirstFrame() override;
    void onUpdate() override;
    void onTriggerEnter(engine::physics::Collider& other) override;
};

}  // namespace game
