/*
 * Reduces an asset path to one plain spelling, or refuses it. The path is cut at each '/', and
 * empty and "." parts are dropped: "scenes//./A.json" gives "scenes/A.json".
 */
#include "platform/core/AssetSource.h"

namespace engine {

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
        // Refused even where it would stay inside the root, as in "a/../b".
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace engine
