#pragma once

#include "platform/core/MathUtil.h"

namespace engine::render {

/// A half-line in world units; `direction` has length 1.
struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};

    Vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace engine::render
