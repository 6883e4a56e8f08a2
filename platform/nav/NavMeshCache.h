#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/nav/NavMeshData.h"

namespace engine::nav {

/// Built meshes on disk, one file per geometry hash (`navmesh-<hash>-<processor>.bin`), so the next load of the
/// same scene skips the build. A local cache in the machine's own byte order; any file that does not
/// read back exactly is ignored and rebuilt.
class NavMeshCache {
public:
    explicit NavMeshCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    std::filesystem::path fileFor(std::uint64_t hash) const;
    /// Reads the mesh stored for `hash`. False when there is none, or (with one log line) when the
    /// file is damaged or belongs to another hash.
    bool load(std::uint64_t hash, NavMeshData& out) const;
    /// Writes the mesh for `hash` whole or not at all (temporary file, then rename). False after
    /// logging why.
    bool store(std::uint64_t hash, const NavMeshData& data) const;

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

}  // namespace engine::nav
