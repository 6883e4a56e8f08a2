/*
 * Turns triangles into a grid of square Detour tiles, each built on its own from the triangles
 * near it. build() checks the settings and geometry, derives the voxel settings and tile grid,
 * classifies each triangle once, then calls buildTile() for one grid cell after another.
 * buildTile() runs Recast's chain from voxels through regions, contours and polygons to height
 * detail, and has Detour pack the result into bytes. The scratch vectors are handed from tile to
 * tile to reuse their capacity, so buildTile() clears them before filling them. Whenever build()
 * returns false, `out` is empty.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "platform/nav/NavAreas.h"

namespace engine::nav {
namespace {

// Recast objects must go back through the free function that matches their alloc call; these
// deleters do so on every early return of buildTile().
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Smallest number of bits that can number `count` things: 9 gives 4, since 8 < 9 <= 16, and 1
// gives 0.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

// Footprint of a triangle seen from above. Height is left out because a tile is a column over the
// full height of the geometry.
struct TriangleBox {
    float minX, minZ, maxX, maxZ;
};

/// Everything one tile build needs that does not change from tile to tile.
struct TileInput {
    // The references point at the caller's geometry and at locals of build(), so a TileInput must
    // not outlive that call. `boxes` and `walkArea` are both indexed by triangle.
    const NavGeometry& geometry;
    const std::vector<TriangleBox>& boxes;
    const std::vector<std::uint8_t>& walkArea;  // per triangle: area + 1, or 0 (too steep)
    const NavBuildSettings& settings;
    rcConfig base;
};

/// Builds tile (tx, tz). Empty `bytes` when nothing walkable lies in it.
bool buildTile(rcContext& ctx, const TileInput& in, int tx, int tz, const Vec3& origin, float tileMetres, int maxPolys,
               std::vector<int>& tris, std::vector<std::uint8_t>& areas, std::vector<std::uint8_t>& bytes,
               std::string& error) {
    bytes.clear();
    rcConfig cfg = in.base;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The border widens the box on all four sides so that neighbouring tiles voxelise the same
    // ground along their shared edge. With 64 cells of 0.2 m and a border of 6, tile 1 covers 12.8
    // to 25.6 m from the origin but is voxelised from 11.6 to 26.8 m: the 76 cells of cfg.width.
    cfg.bmin[0] = origin.x + static_cast<float>(tx) * tileMetres - border;
    cfg.bmin[1] = origin.y;
    cfg.bmin[2] = origin.z + static_cast<float>(tz) * tileMetres - border;
    cfg.bmax[0] = origin.x + static_cast<float>(tx + 1) * tileMetres + border;
    cfg.bmax[1] = in.base.bmax[1];
    cfg.bmax[2] = origin.z + static_cast<float>(tz + 1) * tileMetres + border;

    tris.clear();
    areas.clear();
    for (std::size_t t = 0; t < in.boxes.size(); ++t) {
        const TriangleBox& b = in.boxes[t];
        // A triangle that only touches the box is kept, and one that crosses several tiles goes
        // into each of them.
        if (b.maxX < cfg.bmin[0] || b.minX > cfg.bmax[0] || b.maxZ < cfg.bmin[2] || b.minZ > cfg.bmax[2]) continue;
        tris.insert(tris.end(), in.geometry.indices.begin() + static_cast<std::ptrdiff_t>(t * 3),
                    in.geometry.indices.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
        // Steep triangles go in as well, with area 0: nobody walks on them, but they still block
        // the way and limit headroom.
        areas.push_back(in.walkArea[t]);
    }
    if (tris.empty()) return true;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the voxel grid";
        return false;
    }
    // Recast reads x, y, z triples, so this relies on Vec3 being three packed floats. The whole
    // array is passed because `tris` keeps the geometry's own indices.
    const auto* verts = reinterpret_cast<const float*>(in.geometry.vertices.data());
    if (!rcRasterizeTriangles(&ctx, verts, static_cast<int>(in.geometry.vertices.size()), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
        error = "could not rasterise the triangles";
        return false;
    }
    // This filter makes low obstacles such as kerbs walkable, so it runs before the two that take
    // walkability away; run last, it could bring back spans they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "could not build the compact heightfield";
        return false;
    }
    // The compact copy replaces the voxel grid, which is freed early to lower peak memory. `chf`
    // itself must live on until the height detail has been sampled from it.
    solid.reset();
    // Eroding by the agent radius comes first, so that regions cover only ground where the agent's
    // centre may be. The regions are grown from the distance field, so that must exist before
    // them.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build walkable regions";
        return false;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "could not trace region contours";
        return false;
    }
    if (cset->nconts == 0) return true;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "could not build polygons";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "could not build the height detail";
        return false;
    }
    if (pmesh->npolys == 0) return true;
    // `maxPolys` comes from the polygon bits left in a Detour reference, so a larger tile could
    // not be addressed.
    if (pmesh->npolys > maxPolys) {
        error = fmt::format("tile ({}, {}) has {} polygons, more than the {} a tile may hold; lower tileSize", tx, tz,
                            pmesh->npolys, maxPolys);
        return false;
    }
    // Recast carried area + 1 (0 means unwalkable); Detour gets the area and its mask bit as flags.
    for (int i = 0; i < pmesh->npolys; ++i) {
        const int area = pmesh->areas[i] == RC_NULL_AREA ? 0 : std::min(pmesh->areas[i] - 1, kMaxAreas - 1);
        pmesh->areas[i] = static_cast<unsigned char>(area);
        // areaFilter() includes polygons by these flags: area 3 arrives here as 4, is stored as 3
        // and gets flag 8, which an area mask with bit 3 set lets through.
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour wants the agent's size in world units, so these come from the settings and not from
    // the cell counts in `cfg`.
    params.walkableHeight = in.settings.agentHeight;
    params.walkableRadius = in.settings.agentRadius;
    params.walkableClimb = in.settings.agentMaxClimb;
    params.tileX = tx;
    // Detour calls the second grid axis y; here it is the world's z.
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = fmt::format("Detour refused tile ({}, {}) (too many vertices?)", tx, tz);
        return false;
    }
    // The blob belongs to Detour's allocator, so it is copied out and then released with dtFree().
    bytes.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace

bool NavMeshBuilder::build(const NavGeometry& g, NavMeshData& out, std::string& error) const {
    out = NavMeshData{};
    if (g.empty()) return true;
    const NavBuildSettings& s = m_settings;
    if (s.cellSize <= 0.f || s.cellHeight <= 0.f || s.tileSize < 8 || s.agentHeight <= 0.f) {
        error = "cellSize, cellHeight and agentHeight must be above 0 and tileSize at least 8";
        return false;
    }
    const int vertexCount = static_cast<int>(g.vertices.size());
    // The code below looks vertices up by these indices without checking them again.
    for (int i : g.indices) {
        if (i < 0 || i >= vertexCount) {
            error = fmt::format("triangle index {} is outside the {} vertices", i, vertexCount);
            return false;
        }
    }
    // One infinite or NaN coordinate would spoil the bounds, and with them the size of the grid.
    for (const Vec3& v : g.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            error = "a vertex is not a finite number";
            return false;
        }
    }

    Vec3 bmin, bmax;
    g.bounds(bmin, bmax);
    // A flat floor would otherwise give a box of zero height; the top also gets room for an agent
    // standing on the highest surface.
    bmin.y -= s.cellHeight;
    bmax.y += s.agentHeight;

    rcConfig base{};
    base.cs = s.cellSize;
    base.ch = s.cellHeight;
    base.walkableSlopeAngle = s.agentMaxSlope;
    // Each rounding errs toward the stricter agent: height and radius round up, climb rounds down.
    // With 0.2 m cells, a radius of 0.5 m becomes 3 cells and a climb of 0.5 m becomes 2.
    base.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / base.ch));
    base.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / base.ch));
    base.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / base.cs));
    base.maxEdgeLen = static_cast<int>(s.maxEdgeLength / base.cs);
    base.maxSimplificationError = s.maxSimplificationError;
    // The region sizes are side lengths in cells, while Recast wants areas: 8 becomes 64 cells.
    base.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    base.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    base.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    base.tileSize = s.tileSize;
    // Erosion eats `walkableRadius` cells inward from the edge of the voxelised area; the border
    // keeps that loss, plus 3 cells of slack, outside the tile proper.
    base.borderSize = base.walkableRadius + 3;
    base.width = base.tileSize + base.borderSize * 2;
    base.height = base.width;
    // Recast takes either 0, which turns off sampling inside polygons, or a distance of at least
    // 0.9 cells.
    base.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : base.cs * s.detailSampleDistance;
    base.detailSampleMaxError = base.ch * s.detailSampleMaxError;
    base.bmax[1] = bmax.y;

    int gridW = 0, gridH = 0;
    const float lo[3] = {bmin.x, bmin.y, bmin.z};
    const float hi[3] = {bmax.x, bmax.y, bmax.z};
    rcCalcGridSize(lo, hi, base.cs, &gridW, &gridH);
    // Rounds up so that a partly filled last tile counts: 130 cells at tileSize 64 give 3 tiles.
    const int tilesX = std::max(1, (gridW + s.tileSize - 1) / s.tileSize);
    const int tilesZ = std::max(1, (gridH + s.tileSize - 1) / s.tileSize);
    const int tileBits = bitsFor(tilesX * tilesZ);
    if (tileBits > 14) {
        error = fmt::format("the walkable area needs {} x {} tiles; raise tileSize or cellSize", tilesX, tilesZ);
        return false;
    }
    // Tile and polygon numbers share 22 bits of a 32-bit Detour reference. A 3 x 3 grid takes 4
    // bits, so maxTiles is 16 and 18 bits remain, capped at 16 (65536 polygons); the limit of 14
    // tile bits leaves 8 (256 polygons).
    const int polyBits = 22 - tileBits;
    out.origin = bmin;
    out.tileWidth = out.tileDepth = static_cast<float>(s.tileSize) * s.cellSize;
    out.maxTiles = 1 << tileBits;
    out.maxPolysPerTile = 1 << std::min(polyBits, 16);

    // Walkability and horizontal extent of every triangle, computed once for all tiles.
    const float walkableCos = std::cos(glm::radians(s.agentMaxSlope));
    std::vector<TriangleBox> boxes(g.triangleCount());
    std::vector<std::uint8_t> walkArea(g.triangleCount());
    for (std::size_t t = 0; t < g.triangleCount(); ++t) {
        const Vec3& a = g.vertices[static_cast<std::size_t>(g.indices[t * 3])];
        const Vec3& b = g.vertices[static_cast<std::size_t>(g.indices[t * 3 + 1])];
        const Vec3& c = g.vertices[static_cast<std::size_t>(g.indices[t * 3 + 2])];
        boxes[t] = {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}),
                    std::max({a.z, b.z, c.z})};
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The winding decides which side is up: (0,0,0), (0,0,1), (1,0,0) gives a normal of +y.
        // Downward faces fail the test, and so do triangles without area, whose length of 0 must
        // not be divided by.
        const bool walkable = len > 0.f && n.y / len > walkableCos;
        walkArea[t] = walkable ? static_cast<std::uint8_t>(std::min<int>(g.areaOf(t), kMaxAreas - 1) + 1) : 0;
    }

    rcContext ctx(false);
    TileInput in{g, boxes, walkArea, s, base};
    std::vector<int> tris;
    std::vector<std::uint8_t> areas;
    std::vector<std::uint8_t> bytes;
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            if (!buildTile(ctx, in, x, z, bmin, out.tileWidth, out.maxPolysPerTile, tris, areas, bytes, error)) {
                out = NavMeshData{};
                return false;
            }
            // Tiles without walkable ground are left out, so `tiles` may have gaps in the grid or
            // be empty on success. The bytes are copied because the next tile reuses the buffer.
            if (!bytes.empty()) out.tiles.push_back({x, z, bytes});
        }
    }
    return true;
}

}  // namespace engine::nav
