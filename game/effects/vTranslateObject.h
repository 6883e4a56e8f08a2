#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

/// Moves its object along its own forward axis at `speed` units per second.
class vTranslateObject : public engine::Component {
public:
    engine::Ref<engine::SceneObject> followTransform;  ///< designer data only; the movement ignores it
    float speed = 0.f;

    static void describe(engine::Describe<vTranslateObject>& d);
    void onUpdate() override;
};

}  // namespace game
