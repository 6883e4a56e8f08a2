#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// The persistent data folder and the file helpers that keep the player's files whole.
class Paths {
public:
    /// The data folder: `explicitDir` when not empty (from `--data-dir`), else `$XDG_DATA_HOME/velstrand`
    /// (only an absolute `$XDG_DATA_HOME` counts), else `~/.local/share/velstrand`. The folder is created
    /// when missing; if that fails the path is still answered and one log line says why.
    static std::filesystem::path resolveDataDir(const std::filesystem::path& explicitDir);

    /// The cache folder (files that can be rebuilt, such as navigation meshes): `$XDG_CACHE_HOME/velstrand`
    /// (only an absolute `$XDG_CACHE_HOME` counts), else `~/.cache/velstrand`. Not created here; a cache
    /// creates it when it first stores something.
    static std::filesystem::path resolveCacheDir();

    /// Replaces `file` with `data` so that a crash, a kill or a full disk leaves either the old content
    /// or the new one: a temporary file in the same folder is written, synced, renamed over `file`, and
    /// the folder is synced. The folder must exist. Answers false after logging why; the old file stays.
    static bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::byte> data);
    static bool writeFileAtomically(const std::filesystem::path& file, std::string_view data);

    /// The whole content of `file`, bytes unchanged; none when it is absent or cannot be read
    /// (a read error other than absence is logged).
    static std::optional<std::string> readFile(const std::filesystem::path& file);
    /// As `readFile`, but stops after `maxBytes + 1` bytes, so that a caller can refuse a file over its
    /// limit (or a device that never ends, such as /dev/zero) without reading all of it.
    static std::optional<std::string> readFileUpTo(const std::filesystem::path& file, std::size_t maxBytes);

    /// Moves a damaged file out of the way, to the first free `<file>.corrupt-<n>` (n from 1), so that a
    /// fresh one can take its name and nothing of the old one is lost. Answers the new name, or none with
    /// `why` set when the rename failed.
    static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& why);

    /// Removes the temporary files (`<name>.tmp-<pid>-<n>`) that writeFileAtomically leaves behind when a
    /// kill interrupts it, in `folder` and the folders directly in it, when the process that wrote them is
    /// gone. Logs one line when it removed any; answers how many.
    static int removeStaleTemporaries(const std::filesystem::path& folder);

    /// Whether `file` is a regular file; false (never an exception) for any error, such as a name longer
    /// than the file system allows.
    static bool isFile(const std::filesystem::path& file) noexcept;

    /// The folder's name inside the XDG data folder.
    static constexpr std::string_view kAppFolder = "velstrand";
};

}  // namespace engine
