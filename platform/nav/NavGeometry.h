#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/nav/NavBuildSettings.h"

namespace engine::nav {

/// The triangle soup a navigation mesh is built from, in world metres. A triangle (a, b, c) faces
/// up when (b - a) x (c - a) points up; only such triangles (within the slope limit) are walkable.
/// Recast shares the game's axes (Y up), so positions go in unchanged.
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> indices;         ///< three per triangle
    std::vector<std::uint8_t> areas;  ///< one area (0..15) per triangle; empty: all walkable area 0

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    void clear();
    /// Appends a triangle list; every triangle gets `area`.
    void append(const std::vector<Vec3>& vertices, const std::vector<int>& indices, std::uint8_t area = 0);
    /// Area of triangle `i`, 0 when no areas are listed.
    std::uint8_t areaOf(std::size_t triangle) const { return areas.empty() ? 0 : areas[triangle]; }
    /// Smallest and largest corner; zero for empty geometry.
    void bounds(Vec3& minCorner, Vec3& maxCorner) const;
    /// A 64-bit FNV-1a hash of the triangles, their areas and the build settings: the key of the cache.
    std::uint64_t hash(const NavBuildSettings& settings) const;
};

}  // namespace engine::nav
