#pragma once

#include <memory>

#include "platform/core/Registry.h"

namespace engine::render {
struct Texture;
}

namespace engine::ui {

/// The look every canvas shares, from the resource `assets/resources/UiTheme.json`: plain coloured
/// rectangles (an Image without a sprite, not filled) draw as the theme's panel, tinted by their colour
/// and sliced in nine so that its rounded corners, border and shading keep their size at any size of
/// the rectangle. Without the resource the rectangles draw flat.
struct UiTheme {
    std::shared_ptr<render::Texture> panel;  ///< white panel art: corners, border, top-lit shading
    int sliceTexels = 16;     ///< width of the panel's corner slices in the texture
    float corner = 12.f;      ///< drawn size of a corner slice, in canvas units (it scales with the canvas)

    static void describe(Describe<UiTheme>& d);
};

}  // namespace engine::ui
