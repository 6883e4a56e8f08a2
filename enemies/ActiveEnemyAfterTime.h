#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

/// Timed activator: every `Activetime` seconds switches on one of the prepared (inactive) enemies
/// in `Enemy`, in list order or at random, until each has had its turn (in order) or as many have been
/// switched on as the list has entries (at random). Then it idles for good.
class ActiveEnemyAfterTime : public engine::Component {
public:
    float Activetime = 0.f;
    bool RandomEnemy = false;
    std::vector<engine::Ref<engine::SceneObject>> Enemy;

    // Own state (written only here; public for tests).
    float elapsed = 0.f;
    bool StopEnemies = false;
    int i = 0;

    static void describe(engine::Describe<ActiveEnemyAfterTime>& d);

    /// Next entry in list order: activates it when it exists and is inactive; a missing or active
    /// entry uses up its turn all the same.
    void Spawn();
    /// A random entry: activates it when it exists and is inactive, else this interval is lost.
    void RandomSpawn();

    void onUpdate() override;
};

}  // namespace game
