#pragma once

#include <string_view>
#include <vector>

#include "platform/core/MathUtil.h"

namespace engine::nav {

/// How far a path gets: to the goal, toward it as far as the mesh allows, or nowhere.
enum class NavPathStatus {
    Complete,  ///< the last corner is the goal (snapped onto the mesh)
    Partial,   ///< the goal is not reachable; the path ends at the nearest reachable point
    Invalid,   ///< no path: the start or the goal is off the mesh, or there is no mesh
};

/// "complete", "partial" or "invalid", for log lines and reports.
std::string_view pathStatusName(NavPathStatus status);

/// A path over the navigation mesh as the corners of the shortest line through its polygons, in
/// world metres, from the start (snapped onto the mesh) to the end. Reuse one object across queries:
/// its buffer keeps its capacity, so repeated queries do not allocate.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;

    /// Length of the corner line in metres; 0 for an invalid or single-corner path.
    float length() const;
    void clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
};

}  // namespace engine::nav
