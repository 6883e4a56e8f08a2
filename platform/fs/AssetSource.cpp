/*
 * Chooses the reader for an assets root and defines the path form that both readers look up.
 */
#include "platform/fs/AssetSource.h"

#include "platform/core/LoadError.h"
#include "platform/core/Paths.h"
#include "platform/fs/AssetFolder.h"
#include "platform/fs/AssetPackage.h"

namespace engine::fs {

std::unique_ptr<AssetSource> AssetSource::open(const std::filesystem::path& root) {
    // With an error code, a failed query answers false instead of throwing, and the next test
    // runs.
    std::error_code ec;
    if (std::filesystem::is_directory(root, ec)) return std::make_unique<AssetFolder>(root);
    if (Paths::isFile(root)) return std::make_unique<AssetPackage>(root);
    throw LoadError(root.string() + ": no assets folder or package here; pass --assets a folder or an app package (.zip, .apk)");
}

// Rebuilds the path part by part: "scenes//./MainMenu.json" becomes "scenes/MainMenu.json". Any
// ".." is refused, even one that would stay inside the root.
std::optional<std::string> AssetSource::normalize(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
        relative.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(relative.size());
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        // After the last part this passes the size, which ends the loop.
        start = end + 1;
    }
    // Paths such as "." leave no parts.
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace engine::fs
