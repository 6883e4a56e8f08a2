/*
 * Forwards sound requests to the current AudioPlayer, so callers need no reference to it. Without
 * a player they are dropped silently, as is a positional request with an empty name.
 */
#include "game/effects/GlobalAudioPlayer.h"

#include "game/effects/AudioPlayer.h"

namespace game {

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, const engine::Vec3& position,
                                          engine::Transform* parent) {
    if (!audioPlayer || sfxName.empty()) return;
    audioPlayer->playSFXAtPosition(sfxName, position, parent);
}

void GlobalAudioPlayer::PlaySFX(const std::string& name) {
    if (!audioPlayer) return;
    audioPlayer->playSFX(name);
}

}  // namespace game
