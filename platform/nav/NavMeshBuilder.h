#pragma once

#include <string>

#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshData.h"

namespace engine::nav {

/// Builds navigation mesh tiles from triangles with Recast. Load-time work: it allocates freely.
class NavMeshBuilder {
public:
    explicit NavMeshBuilder(NavBuildSettings settings = {}) : m_settings(settings) {}

    /// Voxelises `geometry` tile by tile and fills `out`. Geometry with no walkable surface gives an
    /// empty `out` and true. False (with `error` saying why) only when Recast itself fails.
    bool build(const NavGeometry& geometry, NavMeshData& out, std::string& error) const;

    const NavBuildSettings& settings() const { return m_settings; }

private:
    NavBuildSettings m_settings;
};

}  // namespace engine::nav
