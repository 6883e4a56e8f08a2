#pragma once

#include "platform/core/MathUtil.h"

namespace engine::ui {

/// An axis-aligned rectangle; in screen pixels (origin bottom-left) unless stated otherwise.
struct Rect {
    Vec2 min{0.f, 0.f};
    Vec2 max{0.f, 0.f};

    Vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    /// Edges included, so a tap on the border of a button counts.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// The point at normalised coordinates (0,0 = min corner, 1,1 = max corner).
    Vec2 at(Vec2 normalized) const { return min + size() * normalized; }
};

}  // namespace engine::ui
