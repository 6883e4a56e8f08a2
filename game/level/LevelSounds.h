#pragma once

#include <string>

namespace game {

/// How the level plays its sound effects. The game's wiring points it at the audio player when the
/// types are registered, so the level controller knows no audio player and the effects know no level.
struct LevelSounds {
    /// Plays the named flat effect of the game's sound table; false when no audio player is there.
    static inline bool (*playEffect)(std::string name) = nullptr;
};

}  // namespace game
