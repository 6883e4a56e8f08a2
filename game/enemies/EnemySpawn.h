#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

/// One-shot spawner: creates `prefabToSpawn` at its own position and rotation when it is created.
/// The template must be set (loading the scene fails loudly when the name is wrong).
class EnemySpawn : public engine::Component {
public:
    engine::Ref<engine::SceneObject> prefabToSpawn;

    static void describe(engine::Describe<EnemySpawn>& d);

    void onCreate() override;
};

}  // namespace game
