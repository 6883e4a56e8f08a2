#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

/// Starts level `level` (1-based) the way a player does, for `--level`: loads "LevelSelection" now (so
/// its level manager exists) and presses that level's button, which writes "CurrentLevel" and
/// "Complete" and loads "Loading", whose bar then loads the game scene. What is unlocked is not
/// changed, so a locked level can be play-tested on a fresh data folder. Answers why the level cannot
/// be started (a number outside the selection's table), or empty when it was started.
std::string startLevelFromSelection(engine::World& world, int level);

}  // namespace game
