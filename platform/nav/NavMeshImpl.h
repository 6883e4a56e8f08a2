#pragma once

// Private to platform/nav: the Detour objects behind NavMesh. Never include this outside the folder.

#include <cstdint>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/core/MathUtil.h"
#include "platform/nav/NavMesh.h"

namespace engine::nav {

inline constexpr int kMaxPathPolygons = 2048;
inline constexpr int kMaxPathCorners = 512;
inline constexpr int kMaxSearchNodes = 4096;

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolygons);
    std::vector<float> corners = std::vector<float>(static_cast<std::size_t>(kMaxPathCorners) * 3);
    std::vector<unsigned char> cornerFlags = std::vector<unsigned char>(kMaxPathCorners);
    std::vector<dtPolyRef> cornerPolys = std::vector<dtPolyRef>(kMaxPathCorners);
    /// One bit per kind of bad query already logged for this mesh.
    mutable std::uint32_t logged = 0;

    ~Impl() { release(); }
    void release();
    /// Logs `line` unless a line of this kind was logged for this mesh already.
    void logOnce(std::uint32_t kind, const std::string& line) const;
};

// Detour shares the game's axes; these only change the spelling.
inline const float* toDetour(const Vec3& v) { return &v.x; }
inline Vec3 fromDetour(const float* p) { return {p[0], p[1], p[2]}; }

/// A query filter over the areas of `areaMask` (bit n = area n, -1 all).
inline dtQueryFilter areaFilter(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    return filter;
}

enum LoggedKind : std::uint32_t {
    kLoggedEmpty = 1,
    kLoggedStartOff = 2,
    kLoggedEndOff = 4,
    kLoggedBadDistance = 8,
};

}  // namespace engine::nav
