/*
 * Turns the screen's pixel size into a scale and a root rectangle in canvas units, and keeps the
 * canvas listed with the world's UI service while it is enabled. Nothing is cached: each call
 * reads the current screen, so a resize takes effect at the next one. The enable and disable hooks
 * share a flag that records whether a service took the canvas.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiSystem.h"

namespace engine::ui {

void Canvas::describe(Describe<Canvas>& d) {
    d.field("sortOrder", &Canvas::sortOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("safeArea", &Canvas::safeArea)
        .field("keepClearOfBanners", &Canvas::keepClearOfBanners)
        .field("modal", &Canvas::modal);
}

float Canvas::scaleFactor() const {
    // At least one pixel, since a size of 0 would send the logarithm below to minus infinity.
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    const float rw = referenceResolution.x > 0.f ? referenceResolution.x : 1280.f;
    const float rh = referenceResolution.y > 0.f ? referenceResolution.y : 720.f;
    const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Blending in log space keeps the result between the two ratios for any aspect: a wide window
    // neither crops a height-matched HUD nor blows up a width-matched one.
    const float logScale = std::log2(w / rw) * (1.f - match) + std::log2(h / rh) * match;
    // A 1920 x 720 window with the default reference and match 0.5 gives log2(1.5) * 0.5 + 0 =
    // 0.29, so about 1.22 pixels per unit.
    return std::exp2(logScale);
}

Placement Canvas::rootPlacement() const {
    const float s = scaleFactor();
    const Rect pixels =
        safeArea ? SafeArea::rect()
                 : Rect{{0.f, 0.f}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
    Placement p;
    // Pixels become units here, so the strip is subtracted in units: 1440 pixels at scale 2 are
    // 720 units, 670 without it.
    p.local = Rect{pixels.min / s, pixels.max / s};
    if (safeArea && keepClearOfBanners) {
        // Never less than a unit of room, however small the screen.
        p.local.max.y = std::max(p.local.min.y + 1.f, p.local.max.y - kBannerStripHeight);
    }
    p.scale = Vec2{s, s};
    return p;
}

void Canvas::onEnable() {
    if (UiSystem* ui = UiSystem::of(world())) {
        ui->addCanvas(*this);
        m_registered = true;
    } else {
        logf(
            "Canvas '{}': this world has no UI service, so nothing on it is shown or clickable; add "
            "engine::ui::UiSystem to the world (after the input service)",
            object().path());
    }
}

void Canvas::onDisable() {
    if (!m_registered) return;
    m_registered = false;
    if (UiSystem* ui = UiSystem::of(world())) ui->removeCanvas(*this);
}

}  // namespace engine::ui
