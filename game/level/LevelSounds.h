#pragma once

#include <string>

#include "game/level/Installed.h"

namespace game {

/// The game's sound effects as the level sees them: the audio player implements it and installs
/// itself when it is created (the newest one plays), so the level controller knows no audio player.
class LevelSounds : public Installed<LevelSounds> {
public:
    /// Plays the named flat effect of the game's sound table.
    virtual void playEffect(std::string name) = 0;

protected:
    ~LevelSounds() = default;
};

}  // namespace game
