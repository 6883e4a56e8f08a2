#pragma once

#include "platform/ui/Rect.h"

namespace engine::ui {

/// Where a UI element sits: its rectangle in its parent's layout space (canvas units) and the
/// mapping from that space to screen pixels, `screen = offset + scale * p`. The mapping carries the
/// canvas scale factor and the local scales of the element and its ancestors; UI ignores rotation.
struct Placement {
    Rect local;
    Vec2 offset{0.f, 0.f};
    Vec2 scale{1.f, 1.f};

    Vec2 toScreen(Vec2 p) const { return offset + scale * p; }
    Vec2 fromScreen(Vec2 s) const { return (s - offset) / scale; }
    Rect screen() const {
        const Vec2 a = toScreen(local.min), b = toScreen(local.max);
        return Rect{glm::min(a, b), glm::max(a, b)};
    }
};

}  // namespace engine::ui
