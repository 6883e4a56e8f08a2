#pragma once

namespace engine::audio {

/// Registers AudioSource and AudioListener and the loader of audio clips ("audio/Kick" →
/// assets/audio/Kick.wav, else Kick.ogg). Safe to call more than once.
void registerAudio();

}  // namespace engine::audio
