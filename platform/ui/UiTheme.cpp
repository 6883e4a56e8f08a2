/*
 * Turns the theme's texel positions into the uv coordinates that drawing uses, and lists the
 * fields a theme resource can set.
 */
#include "platform/ui/UiTheme.h"

#include <cmath>

#include "platform/data/Texture.h"

namespace engine::ui {

void UiTheme::describe(Describe<UiTheme>& d) {
    d.field("panel", &UiTheme::panel)
        .field("panelRect", &UiTheme::panelRect)
        .field("whiteTexel", &UiTheme::whiteTexel)
        .field("sliceTexels", &UiTheme::sliceTexels)
        .field("corner", &UiTheme::corner);
}

// Shares its guard with panelUvMax, so both fall back together to the whole texture, (0, 0) to (1,
// 1). With x = 16 and width 32 in a 128-texel texture, u runs from 0.125 to 0.375.
Vec2 UiTheme::panelUvMin() const {
    if (!panel || panel->width <= 0 || panel->height <= 0 || panelRect.z <= 0.f || panelRect.w <= 0.f)
        return {0.f, 0.f};
    return {panelRect.x / static_cast<float>(panel->width), panelRect.y / static_cast<float>(panel->height)};
}

Vec2 UiTheme::panelUvMax() const {
    if (!panel || panel->width <= 0 || panel->height <= 0 || panelRect.z <= 0.f || panelRect.w <= 0.f)
        return {1.f, 1.f};
    return {(panelRect.x + panelRect.z) / static_cast<float>(panel->width),
            (panelRect.y + panelRect.w) / static_cast<float>(panel->height)};
}

bool UiTheme::hasWhite() const {
    return panel && panel->width > 0 && panel->height > 0 && whiteTexel.x >= 0.f && whiteTexel.y >= 0.f &&
           whiteTexel.x < static_cast<float>(panel->width) && whiteTexel.y < static_cast<float>(panel->height);
}

// Call only after hasWhite() has answered true: panel is dereferenced and its size divided by
// without a check here.
Vec2 UiTheme::whiteUv() const {
    // The texel's centre: linear filtering there reads that texel alone.
    return {(std::floor(whiteTexel.x) + 0.5f) / static_cast<float>(panel->width),
            (std::floor(whiteTexel.y) + 0.5f) / static_cast<float>(panel->height)};
}

}  // namespace engine::ui
