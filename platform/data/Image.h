#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/data/Texture.h"

namespace engine {

/// Image decode and PNG encode (no GL). Pixels are RGBA8 with the first row at the top.
class Image {
public:
    /// Largest accepted image, in pixels (4096 x 4096). Anything larger is refused before its pixels are
    /// decoded, so a hostile download cannot make us allocate gigabytes.
    static constexpr std::int64_t kMaxPixels = 4096LL * 4096LL;

    /// Decodes PNG, JPEG, BMP, TGA or GIF (first frame) bytes into RGBA8. Answers none and logs one line
    /// (with `nameForLog`) when the bytes are not an image or the image is larger than kMaxPixels.
    static std::optional<engine::Texture> decode(std::span<const std::byte> bytes, const std::string& nameForLog);
    static std::optional<engine::Texture> decode(std::span<const std::uint8_t> bytes, const std::string& nameForLog);
    /// As `decode`, but logs nothing: when the bytes give no picture, `whyNot` (when not null) says why
    /// ("could not be decoded (bad png sig)", "is 5000x5000 pixels, over the limit ..."). Safe on any thread.
    static std::optional<engine::Texture> decodeQuietly(std::span<const std::uint8_t> bytes, const std::string& name,
                                                        std::string* whyNot);
    /// Reads and decodes a file; none (logged) when it is absent or not a decodable image.
    static std::optional<engine::Texture> decodeFile(const std::filesystem::path& file);

    /// PNG bytes of RGBA8 pixels (first row top); empty when the size does not match the pixel count.
    static std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba);
    static std::vector<std::uint8_t> encodePng(const engine::Texture& texture);
    /// Encodes and writes a PNG atomically (old file or new file, never half of one); false (logged) on failure.
    static bool writePng(const std::filesystem::path& file, const engine::Texture& texture);
};

}  // namespace engine
