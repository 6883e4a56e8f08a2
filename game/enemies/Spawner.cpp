/*
 * Counts frame time toward the next copy and then moves the spawner itself. The copy made by
 * `onFirstFrame` leaves the timer alone.
 */
#include "game/enemies/Spawner.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {

void Spawner::describe(engine::Describe<Spawner>& d) {
    d.field("prefabToSpawn", &Spawner::prefabToSpawn)
        .field("spawnFrequency", &Spawner::spawnFrequency)
        .field("spawnOnStart", &Spawner::spawnOnStart)
        .field("moveAmount", &Spawner::moveAmount)
        .field("turnAmount", &Spawner::turnAmount)
        .method("Spawn", &Spawner::Spawn);
}

void Spawner::onFirstFrame() {
    if (spawnOnStart) Spawn();
}

void Spawner::Spawn() {
    if (!prefabToSpawn) return;
    world().instantiate(*prefabToSpawn, transform().position(), engine::kIdentity);
}

void Spawner::onUpdate() {
    spawnTimer += time().deltaTime;
    if (spawnTimer >= spawnFrequency) {
        // The excess is dropped: reaching 6.02 with a frequency of 6 loses 0.02, and one long
        // frame still gives a single copy.
        spawnTimer = 0.f;
        Spawn();
    }
    transform().translate({0.f, 0.f, moveAmount});
    transform().rotate({0.f, turnAmount, 0.f});
}

}  // namespace game
