/*
 * Serves assets from a directory, passing lookups through normalize() so that a refused path
 * counts as absent without touching the disk.
 */
#include "platform/fs/AssetFolder.h"

#include "platform/core/Paths.h"

namespace engine::fs {

bool AssetFolder::exists(std::string_view relative) const {
    const std::optional<std::string> path = normalize(relative);
    return path && Paths::isFile(m_root / *path);
}

std::optional<std::string> AssetFolder::read(std::string_view relative) const {
    const std::optional<std::string> path = normalize(relative);
    if (!path) return std::nullopt;
    return Paths::readFile(m_root / *path);
}

// Skips normalize(), so messages can name a path that the lookups refuse.
std::string AssetFolder::describe(std::string_view relative) const {
    return (m_root / std::filesystem::path(std::string(relative))).string();
}

}  // namespace engine::fs
