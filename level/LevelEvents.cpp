/*
 * Empties the level's static events, so that no handler carries over into a later world.
 */
#include "level/LevelEvents.h"

namespace game {

void LevelEvents::reset() {
    enemyKilled.clear();
    bonusEarned.clear();
    gameStart.clear();
    pause.clear();
    resume.clear();
    skipLevel.clear();
    coin2x.clear();
}

}  // namespace game
