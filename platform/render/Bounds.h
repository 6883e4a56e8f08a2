#pragma once

#include "platform/core/MathUtil.h"

namespace engine::render {

/// An axis-aligned box in world units.
struct Bounds {
    Vec3 min{0.f};
    Vec3 max{0.f};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    /// The box around this one carried through `matrix` (all eight corners).
    Bounds transformed(const Mat4& matrix) const {
        Bounds out;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
            const Vec3 p = Vec3(matrix * Vec4(corner, 1.f));
            out.min = i == 0 ? p : glm::min(out.min, p);
            out.max = i == 0 ? p : glm::max(out.max, p);
        }
        return out;
    }
};

}  // namespace engine::render
