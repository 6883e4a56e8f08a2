/*
 * Describes the four settings to the registry under the names of their fields.
 */
#include "game/effects/GameSettings.h"

namespace game {

void GameSettings::describe(engine::Describe<GameSettings>& d) {
    d.field("timeScale", &GameSettings::timeScale)
        .field("framerate", &GameSettings::framerate)
        .field("MusicVolume", &GameSettings::MusicVolume)
        .field("SFXVolume", &GameSettings::SFXVolume);
}

}  // namespace game
