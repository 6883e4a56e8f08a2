/*
 * Turns each strike event into one flat, non-positional sound: the bound method hands its
 * designer-set effect name to the shared audio player, and nothing plays while there is no such
 * player.
 */
#include "game/effects/HitSounds.h"

#include "game/effects/GlobalAudioPlayer.h"

namespace game {

void HitSounds::describe(engine::Describe<HitSounds>& d) {
    d.field("rightPunch", &HitSounds::rightPunch)
        .field("leftPunch", &HitSounds::leftPunch)
        .field("kick", &HitSounds::kick)
        .method("RightPunch", &HitSounds::RightPunch)
        .method("LeftPunch", &HitSounds::LeftPunch)
        .method("Kick", &HitSounds::Kick);
}

void HitSounds::RightPunch() { GlobalAudioPlayer::PlaySFX(rightPunch); }
void HitSounds::LeftPunch() { GlobalAudioPlayer::PlaySFX(leftPunch); }
void HitSounds::Kick() { GlobalAudioPlayer::PlaySFX(kick); }

}  // namespace game
