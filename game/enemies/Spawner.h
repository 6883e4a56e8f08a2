#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

/// A spawner that circles: creates `prefabToSpawn` every `spawnFrequency` seconds at its own position
/// (identity rotation), and each frame steps `moveAmount` units forward and turns `turnAmount` degrees
/// about its vertical axis. The step and the turn are per frame, not per second.
class Spawner : public engine::Component {
public:
    engine::Ref<engine::SceneObject> prefabToSpawn;
    float spawnFrequency = 6.f;
    bool spawnOnStart = false;
    float moveAmount = 5.f;
    float turnAmount = 5.f;

    float spawnTimer = 0.f;  ///< seconds since the last creation (own state)

    static void describe(engine::Describe<Spawner>& d);

    /// One instance at the spawner's position; nothing without a template.
    void Spawn();

    void onFirstFrame() override;
    void onUpdate() override;
};

}  // namespace game
