#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

/// Why the chunk structure of a PNG file is damaged, or empty when it is whole: every chunk lies inside
/// the file and its CRC matches, up to the end chunk. The decoder skips these checks, so a flipped bit
/// in a picture would otherwise show as wrong pixels instead of an error naming the file. Bytes that do
/// not start with the PNG signature are not PNG and answer empty (the decoder judges them).
std::string pngChunkProblem(std::span<const std::uint8_t> bytes);

}  // namespace engine
