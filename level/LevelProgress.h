#pragma once

#include "level/Installed.h"

namespace game {

/// The run's record of levels as the level controller sees it; the level selection implements it.
class LevelProgress : public Installed<LevelProgress> {
public:
    /// The player skips the running level: it counts as won and the next one starts.
    virtual void levelSkipped() = 0;

protected:
    ~LevelProgress() = default;
};

}  // namespace game
