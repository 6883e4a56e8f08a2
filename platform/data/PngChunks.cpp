/*
 * Walks a PNG's chunks from the signature to IEND, checking each one's bounds before its CRC, and
 * returns the first problem as text or an empty string.
 */
#include "platform/data/PngChunks.h"

#include <cstring>

#include <fmt/format.h>
#include <zlib.h>

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

}  // namespace

std::string pngChunkProblem(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return {};
    std::size_t at = sizeof kSignature;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = bigEndian32(bytes.data() + at);
        const std::uint8_t* type = bytes.data() + at + 4;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        // The loop condition leaves at least 12 bytes (length, type, CRC), so this subtraction
        // cannot wrap. The test must precede the CRC reads, which trust `length`.
        if (length > bytes.size() - at - 12) {
            return fmt::format("chunk '{}' at byte {} runs past the end of the file", name, at);
        }
        const std::uint32_t stored = bigEndian32(type + 4 + length);
        // The CRC covers type and data but not the length field, hence 4 + length bytes starting
        // at `type`.
        const auto computed = static_cast<std::uint32_t>(crc32(crc32(0L, nullptr, 0), type, 4 + length));
        if (stored != computed)
            return fmt::format("chunk '{}' at byte {} is damaged (its CRC does not match)", name, at);
        if (name == "IEND") return {};
        at += 12 + length;
    }
    return "the file ends before its end chunk";
}

}  // namespace engine
