#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Where the game's read-only files come from: the assets folder on the desktop, or an app package
/// (a zip archive, as an APK's assets are) on phones and in the package tests. Paths are relative to
/// the assets root with '/' separators ("scenes/MainMenu.json"); every read of a scene, template,
/// resource, texture, model, font, sound or translation goes through one of these. Writes never do:
/// they go to the data folder (`Paths`). Main thread only.
class AssetSource {
public:
    virtual ~AssetSource() = default;

    /// Opens `root`: a folder is read as it is, a regular file as a package. Throws LoadError (init
    /// time only) when `root` is neither, or when the package is not a readable archive. The file layer
    /// (platform/fs) defines it, beside the folder and package readers it chooses between, so the
    /// core reads assets without knowing how they are stored.
    static std::unique_ptr<AssetSource> open(const std::filesystem::path& root);

    /// Whether `relative` names a file (not a folder). False for a path that leaves the root.
    virtual bool exists(std::string_view relative) const = 0;
    /// The file's bytes; none when it is absent or cannot be read (a read error other than absence is logged).
    virtual std::optional<std::string> read(std::string_view relative) const = 0;
    /// A name for messages: the file's path in the folder, or "<package>:<relative>".
    virtual std::string describe(std::string_view relative) const = 0;
    /// The folder or package this source reads.
    virtual const std::filesystem::path& root() const = 0;

    /// `relative` with "." parts and doubled slashes removed; none when it is empty, absolute, holds a
    /// backslash or a ".." part (no asset path leaves the root).
    static std::optional<std::string> normalize(std::string_view relative);
};

}  // namespace engine
