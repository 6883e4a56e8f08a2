#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SphereCollider;
}

namespace game {

class AIController;
class EnemyShipAttack;

/// The detection sphere of an enemy: a child object with a sphere trigger. Tells the ground enemy
/// (`AI`) and/or the vehicle (`ESA`) when the player's root enters or leaves it; the radius is the
/// served component's `DetectRange` (the vehicle's when both are set). Any collider whose root is not
/// tagged "Player" is ignored by the sphere from its first report on.
class EnemyDetector : public engine::Component {
public:
    engine::Ref<AIController> AI;
    engine::Ref<EnemyShipAttack> ESA;
    /// The sphere on this object, looked up when the detector is created (the enemy disables it on death).
    engine::SphereCollider* myCollider = nullptr;

    static void describe(engine::Describe<EnemyDetector>& d);

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
