/*
 * Creates one copy of a template at the moment the spawner itself is created; without a template
 * it logs its own path and creates nothing.
 */
#include "game/enemies/EnemySpawn.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

void EnemySpawn::describe(engine::Describe<EnemySpawn>& d) { d.field("prefabToSpawn", &EnemySpawn::prefabToSpawn); }

void EnemySpawn::onCreate() {
    if (!prefabToSpawn) {
        engine::logf("EnemySpawn '{}' has no prefabToSpawn; set it to a template", object().path());
        return;
    }
    world().instantiate(*prefabToSpawn, transform().position(), transform().rotation());
}

}  // namespace game
