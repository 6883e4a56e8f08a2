#pragma once

#include <cstddef>

#include "platform/core/Service.h"

namespace game {

/// Empties the game's class-wide events and instance references: the level's events and installed
/// interfaces, the level controller's, menu manager's, level selection's, transformation rig's, promo
/// image's and ad sequencer's instances, the rewarded-video and damage events, the global audio player.
/// Each of them is declared by its owner; this is the one place that knows them all.
void resetClassWide();

/// Part of every game world: when the last game world ends, nothing of it stays in a class-wide
/// event or instance reference for the next world to call into.
class ClassWideReset : public engine::Service {
public:
    ClassWideReset();
    ~ClassWideReset() override;
    ClassWideReset(const ClassWideReset&) = delete;
    ClassWideReset& operator=(const ClassWideReset&) = delete;

    /// Game worlds alive at this moment.
    static std::size_t liveWorlds();
};

}  // namespace game
