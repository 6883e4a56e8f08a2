/*
 * Launches a copy of one template with the world position and rotation of the spawn point, without
 * aiming or any reload.
 */
#include "game/player/RangeAttackController.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

void RangeAttackController::describe(engine::Describe<RangeAttackController>& d) {
    d.field("spawnPoint", &RangeAttackController::spawnPoint)
        .field("projectilePrefab", &RangeAttackController::projectilePrefab)
        .method("RangeAttack", &RangeAttackController::RangeAttack);
}

void RangeAttackController::RangeAttack() {
    // Either reference left empty makes the call do nothing.
    if (!spawnPoint || !projectilePrefab) return;
    world().instantiate(*projectilePrefab, spawnPoint->transform().position(), spawnPoint->transform().rotation());
}

}  // namespace game
