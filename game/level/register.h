#pragma once

namespace game {

/// Registers the level control types: the records Levels, PlayerModifications, Players and GameManager.
void registerLevel();

}  // namespace game
