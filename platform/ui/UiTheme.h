#pragma once

#include <memory>

#include "platform/core/MathUtil.h"
#include "platform/core/Registry.h"

namespace engine {
struct Texture;
}

namespace engine::ui {

/// The look every canvas shares, from the resource `assets/resources/UiTheme.json`: plain coloured
/// rectangles (an Image without a sprite, not filled) draw as the theme's panel, tinted by their colour
/// and sliced in nine so that its rounded corners, border and shading keep their size at any size of
/// the rectangle. Without the resource the rectangles draw flat.
struct UiTheme {
    std::shared_ptr<engine::Texture> panel;  ///< white panel art: corners, border, top-lit shading
    /// Where the panel lies in its texture, in texels (x, y from the top-left, width, height); a zero
    /// size means the whole texture. The texture may hold other interface art beside it (an atlas).
    Vec4 panelRect{0.f, 0.f, 0.f, 0.f};
    /// A texel of the panel's texture that is opaque white, or negative for none. Plain rectangles
    /// draw from it, so they share the draw of the panels and pictures around them.
    Vec2 whiteTexel{-1.f, -1.f};
    int sliceTexels = 16;  ///< width of the panel's corner slices in the texture
    float corner = 12.f;   ///< drawn size of a corner slice, in canvas units (it scales with the canvas)

    /// The panel's corners in uv (u right, v down), from panelRect.
    Vec2 panelUvMin() const;
    Vec2 panelUvMax() const;
    /// Whether plain rectangles can draw from the panel's texture, and the uv they use.
    bool hasWhite() const;
    Vec2 whiteUv() const;

    static void describe(Describe<UiTheme>& d);
};

}  // namespace engine::ui
