#pragma once

namespace game {

/// Registers the sound playback types: GameSettings, AudioItem, AudioPlayer, HitSounds,
/// PlaySFXOnStart, TimeToLive.
void registerAudioFx();

}  // namespace game
