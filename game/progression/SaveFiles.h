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

/// Largest save file read. Ours are a few hundred bytes; anything bigger is not ours and is not read
/// into memory.
inline constexpr std::uintmax_t kMaxSaveFileBytes = std::uintmax_t{64} * 1024;

/// What is found at a save file's path.
struct SaveFileRead {
    /// A file (or something else) is at the path.
    bool present = false;
    /// Its content, when it could be read.
    std::optional<std::string> bytes;
    /// Why a present file was not read (too large, not a regular file, a read error).
    std::string problem;
};

/// Looks at a save file and reads it when it is a regular file of at most kMaxSaveFileBytes. Logs nothing;
/// the caller says what it does about a file it cannot use (keepDamagedSave).
SaveFileRead inspectSaveFile(const std::filesystem::path& file);

/// The content of a save file; none when it is absent or cannot be read.
std::optional<std::string> readSaveFile(const std::filesystem::path& file);

/// Keeps a save file the game cannot use: moves it to the first free `<file>.corrupt-<n>` so nothing of
/// it is lost and a fresh one can take its place, and logs one line saying what is wrong with it
/// (`problem`), where it went and what the game does instead (`instead`). False (also logged) when it
/// could not be moved; the caller must then leave the file where it is.
bool keepDamagedSave(const std::filesystem::path& file, std::string_view problem, std::string_view instead);

/// Replaces a save file so that a crash at any moment leaves the old content or the new one (temporary
/// file, sync, rename, folder sync). False, logged, when it could not be written; the old file stays.
bool writeSaveFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace game
