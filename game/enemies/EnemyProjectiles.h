#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
}

namespace game {

/// One attack of an enemy: the template of its projectile or blow (which carries a Damage component
/// whose tag list names what it damages), the points where one copy each is created, and the wait
/// armed when the attack is prepared and again when it is released.
struct EnemyProjectiles {
    engine::Ref<engine::SceneObject> prefab;
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    float attackDelay = 0.f;  ///< seconds

    static void describe(engine::Describe<EnemyProjectiles>& d);
};

}  // namespace game
