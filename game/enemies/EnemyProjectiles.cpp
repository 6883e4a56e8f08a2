/*
 * Describes the three fields of an attack record by name; the record has no behaviour of its own.
 */
#include "game/enemies/EnemyProjectiles.h"

#include "platform/core/SceneObject.h"

namespace game {

void EnemyProjectiles::describe(engine::Describe<EnemyProjectiles>& d) {
    d.field("prefab", &EnemyProjectiles::prefab)
        .field("spawnPoints", &EnemyProjectiles::spawnPoints)
        .field("attackDelay", &EnemyProjectiles::attackDelay);
}

}  // namespace game
