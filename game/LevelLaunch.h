#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

/// Prepares a start at level `level` (1-based) as a level button does: writes "CurrentLevel" and
/// "Complete" into the preference store. Answers the scene to load, the game scene "MainScene".
std::string prepareLevelStart(engine::World& world, int level);

}  // namespace game
