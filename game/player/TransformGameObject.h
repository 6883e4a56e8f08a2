#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

/// Snaps its object onto a reference object when a designer-bound event calls `ChangePosition`.
class TransformGameObject : public engine::Component {
public:
    engine::Ref<engine::SceneObject> pos;

    static void describe(engine::Describe<TransformGameObject>& d);
    /// Copies the position, then the rotation, of `pos`.
    void ChangePosition();
};

}  // namespace game
