/*
 * Decodes WAV and Ogg Vorbis bytes into interleaved 16-bit samples. Both loadFile and decodeAsset
 * go through decode, which picks a decoder from the leading bytes, so a file's extension has no
 * say. Each decoder runs checkShape before it builds the clip, and a refusal leaves as a LoadError
 * that begins with the label. The clip's name is filled in after decoding, so a clip taken
 * straight from decode has an empty one.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/core/LoadError.h"

namespace engine::audio {

namespace {

constexpr double kMaxSeconds = 600.0;

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters. The caller must have made sure that four bytes are there.
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Clamping first keeps a loud sample from wrapping round: 1.5 becomes 32767, and -1 becomes
// -32767.
std::int16_t toPcm16(float v) {
    v = std::clamp(v, -1.f, 1.f);
    return static_cast<std::int16_t>(std::lround(v * 32767.f));
}

void checkShape(int channels, int rate, std::size_t frames, const std::string& label) {
    if (channels < 1 || channels > 2) {
        throw LoadError(label + ": " + std::to_string(channels) + " channels; save the sound as mono or stereo");
    }
    // This must come before the length test, which divides by the rate. It also refuses WAV rates
    // too big for an int, which arrive here as negative numbers.
    if (rate < 1000 || rate > 192000) {
        throw LoadError(label + ": sample rate " + std::to_string(rate) + " Hz is out of range (1000..192000)");
    }
    // At 48000 Hz, 28,800,000 frames are exactly 600 seconds and still pass; one more frame is
    // refused.
    if (static_cast<double>(frames) / rate > kMaxSeconds) {
        throw LoadError(label + ": longer than 10 minutes; shorten it or split it");
    }
}

std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, const std::string& label) {
    const std::uint8_t* p = bytes.data();
    const std::size_t size = bytes.size();
    int format = 0, channels = 0, rate = 0, bits = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    // The first chunk follows the 12-byte RIFF header, whose presence decode has checked.
    std::size_t at = 12;
    // Needing room for a whole 8-byte chunk header also keeps size - body below from wrapping
    // under zero.
    while (at + 8 <= size) {
        const std::uint32_t chunkSize = u32(p + at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = size - body;
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > available) throw LoadError(label + ": broken WAV format chunk");
            format = u16(p + body);
            channels = u16(p + body + 2);
            rate = static_cast<int>(u32(p + body + 4));
            bits = u16(p + body + 14);
            if (format == 0xFFFE && chunkSize >= 26) format = u16(p + body + 24);  // extensible: the sub-format
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            // A declared size past the end is a file cut short (a failed copy, a partial download): the
            // sound would end early or be noise, so it is refused like any other damage.
            if (chunkSize > available) {
                throw LoadError(label + ": the WAV data chunk declares " + std::to_string(chunkSize) +
                                " bytes but the file holds " + std::to_string(available) + "; the file is cut short");
            }
            // Points into the caller's bytes. Conversion waits until the walk is over, so the
            // format chunk may also follow the data; if there are several data chunks, the last
            // one counts.
            data = p + body;
            dataSize = chunkSize;
        }
        // Format and data chunks that overrun the file have thrown by now, so this ends the walk
        // at some other oversized chunk and keeps what was found before it.
        if (chunkSize > available) break;
        // Chunks start at even distances, so an odd size is followed by a padding byte: a body at
        // 20 with 5 bytes puts the next chunk at 26.
        at = body + chunkSize + (chunkSize & 1u);
    }
    if (format == 0 || !data) throw LoadError(label + ": WAV file without a format or data chunk");
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floats = format == 3 && bits == 32;
    if (!pcm && !floats) {
        throw LoadError(label + ": unsupported WAV encoding (format " + std::to_string(format) + ", " +
                        std::to_string(bits) + " bits); save it as 16-bit PCM");
    }
    const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
    // The division below needs at least one channel, and checkShape runs only after it.
    if (channels < 1) throw LoadError(label + ": WAV file with no channels");
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames and
    // leave 2 bytes unused.
    const std::size_t frames = dataSize / (bytesPerSample * static_cast<std::size_t>(channels));
    checkShape(channels, rate, frames, label);

    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    clip->sampleRate = rate;
    clip->samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        const std::uint8_t* s = data + i * bytesPerSample;
        std::int16_t v = 0;
        if (floats) {
            float f;
            std::memcpy(&f, s, 4);
            // NaN would pass through the clamp and has no meaningful integer value, so it becomes
            // silence, as do infinities.
            v = toPcm16(std::isfinite(f) ? f : 0.f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            v = static_cast<std::int16_t>((int(s[0]) - 128) << 8);
        } else {
            // Little-endian signed: keep the top 16 bits.
            v = static_cast<std::int16_t>(s[bytesPerSample - 2] | (s[bytesPerSample - 1] << 8));
        }
        clip->samples[i] = v;
    }
    return clip;
}

std::shared_ptr<AudioClip> decodeOgg(std::span<const std::uint8_t> bytes, const std::string& label) {
    // The limit of 2^28 bytes keeps the size within the int that stb_vorbis takes.
    if (bytes.size() > (std::size_t{1} << 28)) throw LoadError(label + ": Ogg file too large; shorten it or split it");
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output) throw LoadError(label + ": the Ogg Vorbis data could not be decoded");
    struct Free {
        void operator()(short* s) const { std::free(s); }
    };
    // stb_vorbis hands over a malloc'd buffer. It gets its owner before checkShape, which may
    // throw and would otherwise leak it.
    std::unique_ptr<short, Free> owned(output);
    checkShape(channels, rate, static_cast<std::size_t>(frames), label);
    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    clip->sampleRate = rate;
    // The decoder's count is per channel, so the number of shorts to copy is frames times
    // channels.
    clip->samples.assign(output, output + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    return clip;
}

}  // namespace

float AudioClip::length() const {
    return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.f;
}

std::shared_ptr<AudioClip> AudioClip::decode(std::span<const std::uint8_t> bytes, const std::string& label) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        return decodeWav(bytes, label);
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOgg(bytes, label);
    throw LoadError(label + ": not a WAV or Ogg Vorbis file");
}

std::shared_ptr<AudioClip> AudioClip::decodeAsset(std::string_view bytes, const std::string& label,
                                                  const std::string& name) {
    auto clip =
        decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), label);
    clip->name = name;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file.string() + ": file not found");
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = decode(bytes, file.string());
    clip->name = name;
    return clip;
}

}  // namespace engine::audio
