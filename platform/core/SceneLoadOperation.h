#pragma once

#include <string>

namespace engine {

/// A scene load started with `World::loadSceneInBackground`. Progress climbs to 0.9 while the scene
/// is read and held; with `allowActivation` it replaces the current scene at the end of a frame.
struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0.f;
    bool allowActivation = true;
    bool isDone = false;
};

}  // namespace engine
