#pragma once

#include <cstddef>

#include "game/level/Installed.h"

namespace game {

/// The run's record of levels as the level controller sees it; the level selection implements it.
class LevelProgress : public Installed<LevelProgress> {
public:
    /// The player skips the running level: it counts as won and the next one starts.
    virtual void levelSkipped() = 0;
    /// The player won the running level with `stars` and goes on: the win is recorded.
    virtual void levelCompleted(int stars) = 0;
    /// The stars recorded for the level of 0-based index `level` (0 for one not won or not known).
    virtual int starsOf(std::size_t level) const = 0;

protected:
    ~LevelProgress() = default;
};

}  // namespace game
