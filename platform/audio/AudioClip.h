#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

/// A decoded sound: 16-bit PCM, interleaved when it has two channels. Loaded by asset path
/// ("audio/Kick" → assets/audio/Kick.wav, else Kick.ogg) and shared by every source that plays it.
class AudioClip {
public:
    std::string name;
    int channels = 1;
    int sampleRate = 22050;  ///< frames per second
    std::vector<std::int16_t> samples;

    /// Frames (samples per channel).
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    /// Seconds at pitch 1.
    float length() const;

    /// Decodes a RIFF WAV (PCM 8/16/24/32-bit or 32-bit float, mono or stereo) or an Ogg Vorbis file.
    /// Throws LoadError naming `label` when the bytes are neither or the file is too long (over 10 minutes).
    static std::shared_ptr<AudioClip> decode(std::span<const std::uint8_t> bytes, const std::string& label);
    /// Decodes a file's bytes read through the file layer; `label` names it in errors. Throws LoadError when malformed.
    static std::shared_ptr<AudioClip> decodeAsset(std::string_view bytes, const std::string& label,
                                                  const std::string& name);
    /// Reads and decodes a file; throws LoadError when it is missing or malformed.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, const std::string& name);

    /// The audio service's playback copy of the samples (created on first play; owned by the service).
    std::shared_ptr<void> playbackBuffer;
};

}  // namespace engine::audio
