/*
 * Publishes scene loading and quitting under names that designer data can bind to, and forwards
 * each call to the component's world.
 */
#include "platform/core/SceneSwitcher.h"

#include "platform/core/World.h"

namespace engine {

void SceneSwitcher::describe(Describe<SceneSwitcher>& d) {
    d.method("load", &SceneSwitcher::load)
        .method("loadIndex", &SceneSwitcher::loadIndex)
        .method("reload", &SceneSwitcher::reload)
        .method("quit", &SceneSwitcher::quit);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): designers call it by name; the binding passes by value
void SceneSwitcher::load(std::string sceneName) { world().loadScene(sceneName); }
void SceneSwitcher::loadIndex(int buildIndex) { world().loadScene(buildIndex); }
// Looks up the active scene at the moment of the call and loads it again by name.
void SceneSwitcher::reload() { world().loadScene(world().activeScene().name); }
void SceneSwitcher::quit() { world().requestQuit(); }

}  // namespace engine
