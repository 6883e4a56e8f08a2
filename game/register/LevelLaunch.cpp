/*
 * Starts a numbered level by loading the level selection and pressing the button whose object
 * carries that number as its name. A check that fails ends the start with a sentence for the
 * caller; an empty answer means that the button was pressed.
 */
#include "game/register/LevelLaunch.h"

#include <fmt/format.h>

#include "game/progression/LevelManager.h"
#include "game/progression/Levels.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

std::string startLevelFromSelection(engine::World& world, int level) {
    world.loadSceneNow("LevelSelection");
    LevelManager* m = LevelManager::ins.get();
    if (!m) return "The scene LevelSelection has no LevelManger, so no level can be started from it";
    if (level < 1 || level > m->TotalLevels) {
        return fmt::format("Level {} is not in the level table: the levels are 1 to {}", level, m->TotalLevels);
    }
    selection::Levels* button = nullptr;
    if (m->parentFirst) {
        for (engine::Transform* child : m->parentFirst->transform().children()) {
            // Names are compared as text, so level 3 matches a child named "3" but not "03". The
            // loop does not stop at a match, so the last one decides.
            if (child->object().name() == std::to_string(level))
                button = child->object().getComponent<selection::Levels>();
        }
    }
    if (!button) return fmt::format("The level selection has no button for level {}", level);
    engine::logf("Starting level {}", level);
    button->Play();
    return {};
}

}  // namespace game
