#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Placement.h"

namespace engine::ui {

/// The root of a screen-space UI. Its subtree is laid out in canvas units: a reference resolution
/// (1280 x 720 by default) scaled to the screen, so a HUD designed for 1280 x 720 keeps its proportions
/// on any window or phone. Disabling the component hides its widgets and stops their input.
///
/// A canvas nested in another one is drawn as a canvas of its own, laid out over the whole screen.
class Canvas : public Component {
public:
    /// Canvases are drawn in ascending order (higher on top); equal orders keep their enabling order.
    int sortOrder = 0;
    Vec2 referenceResolution{1280.f, 720.f};
    /// 0 scales by the width ratio, 1 by the height ratio, values between blend them geometrically.
    float matchWidthOrHeight = 0.5f;
    /// True: the canvas's rectangle is the screen's safe area (SafeArea), so anchored widgets keep
    /// out of a notch and rounded corners. False: the whole screen, for backdrops and fades.
    bool safeArea = true;
    /// Height, in canvas units, of the strip at the top of the safe area that belongs to ad banners.
    static constexpr float kBannerStripHeight = 50.f;
    /// True: the canvas lays its widgets out below the banner strip, so no banner ever covers a
    /// control or a text of a screen, whichever screen is up when a banner loads. The game's screens
    /// set it in their designer data; the ad networks' own layer leaves it off (banners go into the
    /// strip, full-screen ads cover everything). No effect without `safeArea`.
    bool keepClearOfBanners = false;
    /// True: a question that must be answered first. While it is shown, it and the canvases above it
    /// take every click, shortcut key and the keyboard focus; the widgets of the canvases below it
    /// don't react (they still draw, under it). Give it a sort order above the screen it covers.
    bool modal = false;

    static void describe(Describe<Canvas>& d);

    /// Screen pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    /// The placement of the canvas itself, in canvas units: the safe area of the screen less the
    /// banner strip (see `keepClearOfBanners`), or the whole screen without `safeArea`.
    Placement rootPlacement() const;

    void onEnable() override;
    void onDisable() override;

private:
    bool m_registered = false;
};

}  // namespace engine::ui
