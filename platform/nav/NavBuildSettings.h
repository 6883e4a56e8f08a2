#pragma once

namespace engine::nav {

/// How the navigation mesh is voxelised and which agent it is built for. Every field feeds the
/// geometry hash, so changing one rebuilds instead of loading a stale cache.
struct NavBuildSettings {
    float cellSize = 0.3f;                ///< horizontal voxel size, metres
    float cellHeight = 0.2f;              ///< vertical voxel size, metres
    float agentRadius = 0.5f;             ///< walls are kept this far from the mesh edge, metres
    float agentHeight = 2.0f;             ///< minimum head room, metres
    float agentMaxClimb = 0.4f;           ///< highest ledge an agent steps up, metres
    float agentMaxSlope = 45.f;           ///< steepest walkable ground, degrees
    int tileSize = 64;                    ///< tile edge in cells (tiles keep big maps within Detour's limits)
    float minRegionSize = 8.f;            ///< regions under this side length squared (cells) are dropped as noise
    float mergeRegionSize = 20.f;         ///< regions under this side length squared (cells) merge into neighbours
    float maxEdgeLength = 12.f;           ///< metres
    float maxSimplificationError = 1.3f;  ///< cells
    float detailSampleDistance = 6.f;     ///< cells
    float detailSampleMaxError = 1.f;     ///< cell heights
};

}  // namespace engine::nav
