#pragma once

namespace game {

/// Registers the enemies and world components (ground AI, vehicles, spawners, trigger areas and the
/// lifetime helpers). Call after the platform's registrations.
void registerEnemies();

}  // namespace game
