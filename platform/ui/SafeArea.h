#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/ui/Rect.h"

namespace engine::ui {

/// Strips along the screen's edges, in pixels, that a notch, a camera hole, rounded corners or a
/// gesture bar make unsafe for widgets.
struct Insets {
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;

    bool operator==(const Insets&) const = default;
};

/// The part of the screen widgets may use: the screen (Screen::width() x height()) less the display's
/// insets. The platform sets the insets where it reports them; on the desktop `--safe-insets` gives
/// test insets. Canvases lay their widgets out inside it (see Canvas::safeArea). Main thread only.
struct SafeArea {
    static const Insets& insets();
    static void setInsets(const Insets& insets);
    /// The safe rectangle in screen pixels (origin bottom-left) for the current screen size. Insets
    /// that leave less than a pixel are shrunk in proportion, so the rectangle is never empty.
    static Rect rect();
    /// The largest inset taken: wider than any notch or rounded corner of a real screen.
    static constexpr float kMaxInsetPixels = 4096.f;
    /// Reads "L,T,R,B" (pixels, each from 0 to kMaxInsetPixels, as `--safe-insets` takes them); none
    /// on bad text.
    static std::optional<Insets> parse(std::string_view text);
};

/// A common phone screen in landscape with the insets and the density typical of its kind, for tests
/// and benchmarks.
struct ScreenShape {
    const char* name;
    int width, height;  ///< pixels
    Insets insets;
    float pixelsPerDp;  ///< see Density
};

/// 2400x1080, 2340x1080, 1920x1080, 1280x720 and 2960x1440, in that order.
std::span<const ScreenShape> phoneShapes();
/// A 4:3 tablet, 2048x1536: narrower for its height than any phone or window.
std::span<const ScreenShape> tabletShapes();

}  // namespace engine::ui
