#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace engine {

/// Loads a scene when a designer-bound event (a button, a trigger) calls it: `load("Name")`, or
/// `loadIndex(n)` by build index, or `reload()` for the current scene.
class SceneSwitcher : public Component {
public:
    static void describe(Describe<SceneSwitcher>& d);

    void load(std::string sceneName);
    void loadIndex(int buildIndex);
    void reload();
};

}  // namespace engine
