#pragma once

#include "platform/core/MathUtil.h"

namespace engine::nav {

/// The answer of a nearest-point query on the navigation mesh.
struct NavHit {
    bool hit = false;
    Vec3 position{0.f};  ///< nearest point on the mesh, world metres; zero when nothing was found
    Vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;  ///< from the query point to `position`, metres
    int mask = 0;          ///< area bit of the polygon found (1 << area)
};

}  // namespace engine::nav
