/*
 * Restores the time scale, then schedules the panel's own removal.
 */
#include "game/progression/loadingPanel.h"

#include "platform/core/World.h"

namespace game {

void loadingPanel::onFirstFrame() {
    // The removal delay runs in game time, so a scale left at 0 would hold the panel forever.
    world().time().timeScale = 1.f;
    world().remove(object(), kLifetimeSeconds);
}

}  // namespace game
