#pragma once

namespace game {

/// Registers the audio and effect types of this folder: the sound playback (GameSettings, AudioItem,
/// AudioPlayer, HitSounds, PlaySFXOnStart, TimeToLive), the camera shake and the small effects.
void registerAudioFx();

}  // namespace game
