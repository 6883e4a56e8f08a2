/*
 * Builds a Detour mesh and its path search from stored tiles, and answers nearest-point and path
 * queries on them. `load` works in a fixed order: tile grid, tiles, then the query object. A
 * failure at any step leaves the mesh empty, so the queries need only test `query` to know that
 * everything is in place. Path searches write to buffers kept in the implementation object, so two
 * searches on one instance must not overlap.
 */
#include "platform/nav/NavMesh.h"

#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshImpl.h"
#include "platform/nav/Navigation.h"

namespace engine::nav {

// The query goes first because it refers to the mesh. Nulling the pointers lets this run again on
// an empty object, and resetting `logged` lets the next mesh report each problem anew.
void NavMesh::Impl::release() {
    if (query) dtFreeNavMeshQuery(query);
    if (mesh) dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    logged = 0;
}

// `kind` is tested as a bit of `logged`, so a query that fails every frame writes one line until
// `release` resets the bits.
void NavMesh::Impl::logOnce(std::uint32_t kind, const std::string& line) const {
    if (logged & kind) return;
    logged |= kind;
    log(line);
}

NavMesh::NavMesh() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where `Impl` is complete, because `unique_ptr` cannot destroy an incomplete type.
NavMesh::~NavMesh() = default;

NavMesh& NavMesh::current() {
    if (World* world = World::current()) {
        if (Navigation* navigation = world->service<Navigation>()) return navigation->mesh();
    }
    // With no world or no navigation service, callers share this empty mesh and need no null
    // check; its queries answer none.
    static NavMesh none;
    return none;
}

bool NavMesh::load(const NavMeshData& data, std::string& error) {
    m_impl->release();
    // Empty data counts as success: the previous mesh is already gone and queries answer none.
    if (data.empty()) return true;
    dtNavMeshParams params{};
    params.orig[0] = data.origin.x;
    params.orig[1] = data.origin.y;
    params.orig[2] = data.origin.z;
    params.tileWidth = data.tileWidth;
    params.tileHeight = data.tileDepth;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolysPerTile;
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        if (mesh) dtFreeNavMesh(mesh);
        error = "Detour could not set up the tile grid";
        return false;
    }
    // Until here the mesh had to be freed by hand; from now on `release` frees it on failure,
    // along with the tiles already added.
    m_impl->mesh = mesh;
    for (const NavMeshData::Tile& tile : data.tiles) {
        // Detour will free this block itself, so it has to come from `dtAlloc`; the copy leaves
        // `data` untouched.
        auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.bytes.size()), DT_ALLOC_PERM));
        if (!bytes) {
            error = "out of memory for a navigation tile";
            m_impl->release();
            return false;
        }
        std::memcpy(bytes, tile.bytes.data(), tile.bytes.size());
        // DT_TILE_FREE_DATA gives `bytes` to the mesh only when the call succeeds. After a failure
        // they still belong to this function, hence the `dtFree` below.
        const dtStatus st = mesh->addTile(bytes, static_cast<int>(tile.bytes.size()), DT_TILE_FREE_DATA, 0, nullptr);
        if (dtStatusFailed(st)) {
            dtFree(bytes);
            error = fmt::format("Detour rejected tile ({}, {}): the data is damaged or from another version", tile.x,
                                tile.z);
            m_impl->release();
            return false;
        }
    }
    m_impl->query = dtAllocNavMeshQuery();
    // The node limit bounds how far one path search can spread; a search that runs out of nodes
    // before the goal yields a partial path.
    if (!m_impl->query || dtStatusFailed(m_impl->query->init(mesh, kMaxSearchNodes))) {
        error = "Detour could not set up its path search";
        m_impl->release();
        return false;
    }
    return true;
}

void NavMesh::clear() { m_impl->release(); }

bool NavMesh::empty() const { return m_impl->query == nullptr; }

int NavMesh::tileCount() const {
    if (!m_impl->mesh) return 0;
    const dtNavMesh& mesh = *m_impl->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // `getMaxTiles` counts slots, not loaded tiles; a slot without a header is unused.
        if (tile && tile->header) ++count;
    }
    return count;
}

int NavMesh::polygonCount() const {
    if (!m_impl->mesh) return 0;
    const dtNavMesh& mesh = *m_impl->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

bool NavMesh::samplePosition(const Vec3& point, float maxDistance, int areaMask, NavHit& hit) const {
    // Reset first, so a false return never leaves the result of an earlier query in `hit`.
    hit = NavHit{};
    Impl& d = *m_impl;
    if (!d.query) {
        d.logOnce(kLoggedEmpty,
                  "Navigation: there is no navigation mesh in this scene; mark the ground colliders "
                  "navigationStatic (nearest-point and path queries answer none)");
        return false;
    }
    // The negated comparison also refuses NaN, which `maxDistance <= 0` would let through;
    // `isfinite` then refuses infinity.
    if (!(maxDistance > 0.f) || !std::isfinite(maxDistance)) {
        d.logOnce(kLoggedBadDistance,
                  fmt::format("Navigation: samplePosition needs a search distance above 0 (got {}); nothing found",
                              maxDistance));
        return false;
    }
    const dtQueryFilter filter = areaFilter(areaMask);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, so the zero reference has to be
    // tested as well.
    if (dtStatusFailed(d.query->findNearestPoly(toDetour(point), extents, &filter, &ref, nearest)) || !ref) {
        return false;
    }
    const Vec3 p = fromDetour(nearest);
    const float distance = glm::distance(point, p);
    // The search box is a cube and reaches past the radius at its corners: with a limit of 2, a
    // point offset by (1.5, 1.5, 1.5) is inside the box but about 2.6 away, so it is refused.
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    d.mesh->getPolyArea(ref, &area);
    hit.hit = true;
    hit.position = p;
    hit.distance = distance;
    // The area becomes a bit in the same form as `areaMask`: area 3 gives 8.
    hit.mask = 1 << area;
    return true;
}

// Snaps both ends to polygons, finds the chain of polygons between them, then straightens that
// chain into corners. One filter serves the snapping and the search, so an end over an excluded
// area moves to an allowed polygon nearby or finds none.
NavPathStatus NavMesh::calculatePath(const Vec3& from, const Vec3& to, int areaMask, NavPath& path) const {
    path.clear();
    Impl& d = *m_impl;
    if (!d.query) {
        d.logOnce(kLoggedEmpty,
                  "Navigation: there is no navigation mesh in this scene; mark the ground colliders "
                  "navigationStatic (nearest-point and path queries answer none)");
        return path.status;
    }
    const dtQueryFilter filter = areaFilter(areaMask);
    const float* extents = toDetour(kPathSnapHalfExtents);
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // The status can be ignored: `startRef` stays 0 both when the call fails and when nothing lies
    // in the box. The same holds for `endRef`.
    d.query->findNearestPoly(toDetour(from), extents, &filter, &startRef, start);
    if (!startRef) {
        d.logOnce(kLoggedStartOff, fmt::format("Navigation: the path start ({:.2f}, {:.2f}, {:.2f}) is not on the "
                                               "navigation mesh; the path is invalid",
                                               from.x, from.y, from.z));
        return path.status;
    }
    d.query->findNearestPoly(toDetour(to), extents, &filter, &endRef, end);
    if (!endRef) {
        d.logOnce(kLoggedEndOff, fmt::format("Navigation: the path end ({:.2f}, {:.2f}, {:.2f}) is not on the "
                                             "navigation mesh; the path is invalid",
                                             to.x, to.y, to.z));
        return path.status;
    }
    int polyCount = 0;
    const dtStatus st =
        d.query->findPath(startRef, endRef, start, end, &filter, d.polys.data(), &polyCount, kMaxPathPolygons);
    if (dtStatusFailed(st) || polyCount == 0) return path.status;
    // The last polygon is compared too, because a chain cut off by the size of `polys` also ends
    // short of the goal.
    const bool partial =
        dtStatusDetail(st, DT_PARTIAL_RESULT) || d.polys[static_cast<std::size_t>(polyCount - 1)] != endRef;
    if (partial) {
        // The search stopped short: aim for the point of the last polygon nearest to the goal.
        float clamped[3];
        d.query->closestPointOnPoly(d.polys[static_cast<std::size_t>(polyCount - 1)], end, clamped, nullptr);
        dtVcopy(end, clamped);
    }
    int cornerCount = 0;
    d.query->findStraightPath(start, end, d.polys.data(), polyCount, d.corners.data(), d.cornerFlags.data(),
                              d.cornerPolys.data(), &cornerCount, kMaxPathCorners);
    path.corners.resize(static_cast<std::size_t>(cornerCount));
    // `corners` is a flat array of three floats per corner, so corner 2 starts at index 6.
    for (int i = 0; i < cornerCount; ++i)
        path.corners[static_cast<std::size_t>(i)] = fromDetour(&d.corners[static_cast<std::size_t>(i) * 3]);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path.status;
}

}  // namespace engine::nav
