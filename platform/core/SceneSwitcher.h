#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace engine {

/// Loads a scene when a designer-bound event (a button, a trigger) calls it: `load("Name")`, or
/// `loadIndex(n)` by build index, or `reload()` for the current scene; `quit()` ends the game (the
/// runner stops after the frame, as when the window is closed).
class SceneSwitcher : public Component {
public:
    static void describe(Describe<SceneSwitcher>& d);

    void load(std::string sceneName);
    void loadIndex(int buildIndex);
    void reload();
    void quit();
};

}  // namespace engine
