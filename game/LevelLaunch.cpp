/*
 * Records the chosen level under two preference keys and names the scene; loading that scene is
 * left to the caller.
 */
#include "game/LevelLaunch.h"

#include "level/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"

namespace game {

std::string prepareLevelStart(engine::World& world, int level) {
    world.prefs().setInt(keys::kCurrentLevel, level);
    world.prefs().setInt(keys::kComplete, level);
    engine::logf("Starting level {}", level);
    return "MainScene";
}

}  // namespace game
