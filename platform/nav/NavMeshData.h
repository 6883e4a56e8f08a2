#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/MathUtil.h"

namespace engine::nav {

/// A built navigation mesh as plain bytes: the tile grid and one Detour tile blob per built tile.
/// This is what the builder makes, the cache stores and `NavMesh::load` takes.
struct NavMeshData {
    struct Tile {
        int x = 0;
        int z = 0;
        std::vector<std::uint8_t> bytes;
    };

    Vec3 origin{0.f};       ///< corner of tile (0, 0), world metres
    float tileWidth = 0.f;  ///< metres along X
    float tileDepth = 0.f;  ///< metres along Z
    int maxTiles = 0;
    int maxPolysPerTile = 0;
    std::vector<Tile> tiles;

    bool empty() const { return tiles.empty(); }
};

}  // namespace engine::nav
