#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/MathUtil.h"

namespace engine {
struct Texture;
}

namespace engine::ui {

/// One textured or plain rectangle of the UI, in screen pixels with the origin at the bottom left.
///
/// How the renderer draws it:
/// - Alpha blending (src alpha, one minus src alpha), no depth test, quads in list order (back to front).
/// - The colour is the texel multiplied by `color`. With no texture the texel is white (1,1,1,1).
/// - `uvMin` maps to `min` and `uvMax` to `max`. UV (0,0) is the top-left texel of the texture (its first
///   row), so a whole sprite shown upright has uvMin (0,1) and uvMax (1,0); the UI side sets that up.
/// - `radialFill` is always -1 in lists built by UiSystem: radially filled images are already cut into
///   plain quads and triangles by the UI side (a triangle is a quad whose last two corners coincide, see
///   `corners`). A renderer may ignore the field.
/// - When `useCorners` is set, the shape is the quadrilateral corners[0..3] (counter-clockwise, each with
///   its own uv in cornerUv) instead of the axis-aligned min/max rectangle; min/max still bound it.
struct UiQuad {
    Vec2 min{0.f, 0.f}, max{0.f, 0.f};  ///< screen pixels, origin bottom-left
    Vec2 uvMin{0.f, 0.f}, uvMax{1.f, 1.f};
    Color color{1.f};
    const engine::Texture* texture = nullptr;  ///< null = plain colour; owned by the UI, valid until the next build
    float radialFill = -1.f;                   ///< unused = -1 (radial fills arrive pre-cut)
    bool useCorners = false;
    Vec2 corners[4]{};   ///< counter-clockwise, screen pixels; used when useCorners
    Vec2 cornerUv[4]{};  ///< uv per corner; used when useCorners
};

/// The UI's draw commands for one frame. The renderer keeps one list and refills it each frame, so the
/// vector's storage is reused.
struct UiDrawList {
    std::vector<UiQuad> quads;
    void clear() { quads.clear(); }

    /// An order to draw the quads in with as few texture changes as the picture allows: a quad moves
    /// ahead of earlier ones it does not overlap, so the plates of all buttons draw together, then all
    /// their labels, while any two quads that overlap keep their order (what is drawn looks the same).
    /// Fills `order` with indices into `quads`; `layer` is scratch storage, kept for the next frame.
    void drawOrder(std::vector<std::uint32_t>& order, std::vector<int>& layer) const;
};

}  // namespace engine::ui
