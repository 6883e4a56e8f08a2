/*
 * Copies the two volumes between the preference store and the settings asset, checking values on
 * the way in and skipping unchanged ones on the way out.
 */
#include "game/menus/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "game/effects/GameSettings.h"
#include "platform/core/Prefs.h"

namespace game {
namespace {

void applyOne(const engine::Prefs& prefs, const char* key, float& volume) {
    const float stored = prefs.getFloat(key, volume);
    // Clamping does not catch NaN, so a value that is not finite is dropped and the asset keeps
    // its own volume. A stored 1.4 becomes 1.
    if (std::isfinite(stored)) volume = std::clamp(stored, 0.f, 1.f);
}

void storeOne(engine::Prefs& prefs, const char* key, float volume) {
    // Reading is cheap; each write is a synced commit.
    if (!prefs.hasKey(key) || prefs.getFloat(key, -1.f) != volume) prefs.setFloat(key, volume);
}

}  // namespace

void PlayerSettings::applyStoredVolumes(const engine::Prefs& prefs, GameSettings& settings) {
    applyOne(prefs, kMusicVolumeKey, settings.MusicVolume);
    applyOne(prefs, kSfxVolumeKey, settings.SFXVolume);
}

void PlayerSettings::storeVolumes(engine::Prefs& prefs, const GameSettings& settings) {
    storeOne(prefs, kMusicVolumeKey, settings.MusicVolume);
    storeOne(prefs, kSfxVolumeKey, settings.SFXVolume);
}

}  // namespace game
