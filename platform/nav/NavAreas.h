#pragma once

namespace engine::nav {

// Navigation areas are numbered 0..15; a mask selects areas by bit (1 << area), so the mask 1 is the
// first area alone. Ground marked navigation-static is walkable area 0, which the game's wander
// queries select with the mask 1.
inline constexpr int kWalkableArea = 0;
inline constexpr int kWalkableMask = 1 << kWalkableArea;
inline constexpr int kAllAreas = -1;
inline constexpr int kMaxAreas = 16;

}  // namespace engine::nav
