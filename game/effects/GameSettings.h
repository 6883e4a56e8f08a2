#pragma once

#include "platform/core/Registry.h"

namespace game {

/// The designer's settings asset, loaded by the name "GameSettings" from the built-in resources and
/// shared by every loader (menu manager, audio player, level initialiser). The menu sliders change
/// the two volumes in memory; nothing writes the asset back (the menu manager keeps the player's
/// volumes in the preference store and puts them here at the next start, see PlayerSettings).
struct GameSettings {
    float timeScale = 1.f;
    int framerate = 60;        ///< target frame rate
    float MusicVolume = 0.7f;  ///< 0..1
    float SFXVolume = 0.9f;    ///< 0..1

    static void describe(engine::Describe<GameSettings>& d);
};

}  // namespace game
