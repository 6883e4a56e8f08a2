#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/MathUtil.h"
#include "platform/nav/NavHit.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavPath.h"

namespace engine::nav {

/// How far from the mesh a path's start and end may lie and still count as on it: metres
/// sideways (x, z) and up or down (y).
inline constexpr Vec3 kPathSnapHalfExtents{2.f, 4.f, 2.f};

/// The navigation mesh of the current scene with its queries (Detour underneath). Queries reuse
/// buffers held here, so they do not allocate; they are for the main thread only. Every query on
/// an empty mesh answers "none" and logs one line per mesh saying how to get a mesh.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The mesh of the current world's navigation service; an always-empty mesh when there is no
    /// world or no service, so game code may call it unconditionally.
    static NavMesh& current();

    /// Replaces the mesh with built or cached tiles. False (mesh left empty, `error` set) when
    /// Detour rejects the data, e.g. a cache file from another build.
    bool load(const NavMeshData& data, std::string& error);
    void clear();
    bool empty() const;
    int tileCount() const;
    int polygonCount() const;

    /// Nearest point on the mesh within `maxDistance` metres of `point`, on the areas of
    /// `areaMask` (bit n = area n; -1 all). False, with `hit.hit` clear, when there is none.
    bool samplePosition(const Vec3& point, float maxDistance, int areaMask, NavHit& hit) const;

    /// Shortest path from `from` to `to` over the areas of `areaMask`. Both ends must lie within
    /// `kPathSnapHalfExtents` of the mesh, else the path is invalid. A goal in a part of the mesh
    /// that `from` cannot reach gives a partial path to the reachable point nearest to it.
    NavPathStatus calculatePath(const Vec3& from, const Vec3& to, int areaMask, NavPath& path) const;

    struct Impl;
    /// The Detour side, for the navigation folder's own sources only.
    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine::nav
