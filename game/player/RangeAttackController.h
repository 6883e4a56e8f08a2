#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

/// A one-template launcher for designer-bound calls (animation events, buttons).
class RangeAttackController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> spawnPoint;
    engine::Ref<engine::SceneObject> projectilePrefab;  ///< template

    static void describe(engine::Describe<RangeAttackController>& d);
    /// Creates one copy of the template at the spawn point.
    void RangeAttack();
};

}  // namespace game
