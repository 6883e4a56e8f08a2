#pragma once

namespace game {

/// Registers the player character's components, records and enumerations.
void registerPlayer();

}  // namespace game
