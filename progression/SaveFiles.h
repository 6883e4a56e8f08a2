#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The library name our save files give their classes (the text of the library record). Readers accept
/// any library name, so files written by other builds or tools still load.
inline constexpr std::string_view kSaveLibraryName = "Velstrand, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Largest save file read. Ours are a few hundred bytes; anything bigger is not ours and is treated
/// as missing without being read into memory.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 64 * 1024;

/// The content of a save file; none when it is absent, unreadable or larger than kMaxSaveFileBytes
/// (the last two are logged).
std::optional<std::string> readSaveFile(const std::filesystem::path& file);

/// Replaces a save file so that a crash at any moment leaves the old content or the new one (temporary
/// file, sync, rename, folder sync). False, logged, when it could not be written; the old file stays.
bool writeSaveFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace game
