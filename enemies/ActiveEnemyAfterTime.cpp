/*
 * Switches on prepared enemies one at a time on a timer. Each frame adds to elapsed until the
 * interval is reached, then one step runs, in list order or at random. Both steps share i and
 * StopEnemies, which halts the timer once set.
 */
#include "enemies/ActiveEnemyAfterTime.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {

void ActiveEnemyAfterTime::describe(engine::Describe<ActiveEnemyAfterTime>& d) {
    d.field("Activetime", &ActiveEnemyAfterTime::Activetime)
        .field("RandomEnemy", &ActiveEnemyAfterTime::RandomEnemy)
        .field("Enemy", &ActiveEnemyAfterTime::Enemy)
        .method("Spawn", &ActiveEnemyAfterTime::Spawn)
        .method("RandomSpawn", &ActiveEnemyAfterTime::RandomSpawn);
}

void ActiveEnemyAfterTime::onUpdate() {
    // A negative interval is never reached from 0, so such an activator never activates anything.
    if (StopEnemies || elapsed > Activetime) return;
    elapsed += time().deltaTime;
    if (elapsed < Activetime) return;
    // The overshoot is dropped: with Activetime 1 and elapsed at 1.2, the next wait starts from 0,
    // not 0.2.
    elapsed = 0.f;
    if (RandomEnemy) {
        RandomSpawn();
    } else {
        Spawn();
    }
}

void ActiveEnemyAfterTime::Spawn() {
    const int count = static_cast<int>(Enemy.size());
    if (i < count) {
        const engine::Ref<engine::SceneObject>& e = Enemy[static_cast<std::size_t>(i)];
        if (e && !e->activeSelf()) e->setActive(true);
        ++i;
    }
    // Tested after the step, so the call that takes the last entry also stops the timer.
    if (i >= count) StopEnemies = true;
}

void ActiveEnemyAfterTime::RandomSpawn() {
    const int count = static_cast<int>(Enemy.size());
    if (count == 0) {
        StopEnemies = true;
        return;
    }
    const int k = world().random().range(0, count);
    const engine::Ref<engine::SceneObject>& e = Enemy[static_cast<std::size_t>(k)];
    if (!e || e->activeSelf()) return;
    e->setActive(true);
    // Here i counts activations, not a list position.
    ++i;
    if (i >= count) StopEnemies = true;
}

}  // namespace game
