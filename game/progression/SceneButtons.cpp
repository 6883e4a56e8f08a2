/*
 * Offers two methods under registered names, each of which asks the world for a scene by fixed
 * index, 0 or 1.
 */
#include "game/progression/SceneButtons.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {

void SceneButtons::describe(engine::Describe<SceneButtons>& d) {
    d.method("Scene", &SceneButtons::Scene).method("Scene1", &SceneButtons::Scene1);
}

void SceneButtons::Scene() { world().loadScene(0); }

void SceneButtons::Scene1() { world().loadScene(1); }

}  // namespace game
