/*
 * Turns encoded image bytes into RGBA8 textures, and RGBA8 pixels back into PNG bytes, with stb
 * doing the codec work. Reading from a file or from memory ends in one routine that checks the
 * bytes and gives a refusal as text, which the logging wrapper turns into a log line. Encoding
 * also goes through one size-checked routine, and the file writer takes its empty result as
 * failure.
 */
#include "platform/data/Image.h"

#include <climits>

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/PngChunks.h"

namespace engine {

std::optional<engine::Texture> Image::decodeQuietly(std::span<const std::uint8_t> bytes, const std::string& name,
                                                    std::string* whyNot) {
    std::string ignored;
    // Binding to a local when the caller passes null lets each refusal below write its reason
    // unconditionally. On success the caller's string is left untouched.
    std::string& why = whyNot ? *whyNot : ignored;
    // stb takes the length as an int, so a larger size must be refused before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        why = "is empty or too large to read";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header alone tells the size; refuse oversized images before any pixel memory is taken.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        why = fmt::format("could not be decoded ({})", stbi_failure_reason());
        return std::nullopt;
    }
    if (w <= 0 || h <= 0) {
        // A GIF whose logical screen is 0 x 0, for one: nothing to show, whatever its frames hold.
        why = fmt::format("declares a size of {}x{} pixels, an empty picture", w, h);
        return std::nullopt;
    }
    // Widened before multiplying: 65536 x 65536 is 2^32, which overflows a 32-bit int. 4096 x 4096
    // passes, 4096 x 4097 is refused.
    if (static_cast<std::int64_t>(w) * h > kMaxPixels) {
        why = fmt::format("is {}x{} pixels, over the limit of {} pixels", w, h, kMaxPixels);
        return std::nullopt;
    }
    if (const std::string damage = pngChunkProblem(bytes); !damage.empty()) {
        why = "is a damaged PNG: " + damage;
        return std::nullopt;
    }
    // The final 4 makes stb expand grey or RGB to RGBA; `channels` still receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        why = fmt::format("could not be decoded ({})", stbi_failure_reason());
        return std::nullopt;
    }
    engine::Texture t;
    t.name = name;
    t.width = w;
    t.height = h;
    t.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return t;
}

std::optional<engine::Texture> Image::decode(std::span<const std::uint8_t> bytes, const std::string& nameForLog) {
    std::string whyNot;
    auto t = decodeQuietly(bytes, nameForLog, &whyNot);
    // Each reason is worded as a predicate, so it reads on from the image's name.
    if (!t) logf("Image '{}' {}; supply a PNG or JPEG file", nameForLog, whyNot);
    return t;
}

std::optional<engine::Texture> Image::decode(std::span<const std::byte> bytes, const std::string& nameForLog) {
    return decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  nameForLog);
}

std::optional<engine::Texture> Image::decodeFile(const std::filesystem::path& file) {
    auto content = Paths::readFile(file);
    if (!content) {
        logf("Image file '{}' is missing or unreadable", file.string());
        return std::nullopt;
    }
    auto t =
        decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(content->data()), content->size()),
               file.string());
    // Logs carry the full path, the texture just the stem: "art/wall.png" becomes "wall".
    if (t) t->name = file.stem().string();
    return t;
}

namespace {
// stb may deliver the PNG in several pieces, so each call appends to the vector passed as
// `context`.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<std::uint8_t> Image::encodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out;
    // The sign tests come first, since a negative width would turn huge as size_t. A 2 x 2 image
    // needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > kMaxPixels ||
        rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        logf("PNG encode refused: {}x{} pixels do not match {} bytes of RGBA", width, height, rgba.size());
        return out;
    }
    if (!stbi_write_png_to_func(appendBytes, &out, width, height, 4, rgba.data(), width * 4)) {
        logf("PNG encode of {}x{} pixels failed", width, height);
        // Drops any partial output, so that empty means failure to callers.
        out.clear();
    }
    return out;
}

std::vector<std::uint8_t> Image::encodePng(const engine::Texture& texture) {
    return encodePng(texture.width, texture.height, texture.rgba);
}

bool Image::writePng(const std::filesystem::path& file, const engine::Texture& texture) {
    auto png = encodePng(texture);
    // encodePng has already logged the reason; returning here leaves an existing file as it was.
    if (png.empty()) return false;
    return Paths::writeFileAtomically(
        file, std::span<const std::byte>(reinterpret_cast<const std::byte*>(png.data()), png.size()));
}

}  // namespace engine
