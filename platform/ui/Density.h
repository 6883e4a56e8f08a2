#pragma once

#include <optional>
#include <string_view>

namespace engine::ui {

/// How many screen pixels make one density-independent pixel (dp, 1/160 inch): 1 on a 160 dpi screen,
/// 2.625 on a 420 dpi phone. Touch targets are measured in dp so that a button is as large under the
/// thumb on every phone, whatever its pixel count. On a phone the platform reports it (display dpi /
/// 160); on the desktop it is a setting (`--density`, the preference "window.density"), 1 when unset.
/// Main thread only.
struct Density {
    /// Preference key of the desktop setting (a float; 0 or absent means 1).
    static constexpr const char* kPrefKey = "window.density";
    /// The touch size every button and touch control must reach on every screen.
    static constexpr float kMinTouchDp = 48.f;

    static float pixelsPerDp();
    /// Sets the density; a value that is not a finite number > 0 is ignored (false).
    static bool setPixelsPerDp(float pixelsPerDp);
    /// Pixels to dp at the current density.
    static float toDp(float pixels) { return pixels / pixelsPerDp(); }
    /// dp to pixels at the current density.
    static float toPixels(float dp) { return dp * pixelsPerDp(); }
    /// The density of a display of `dpi` dots per inch (dpi / 160); none for a dpi that is not > 0.
    static std::optional<float> fromDpi(float dpi);
    /// Reads a density as `--density` takes it: a number in 0.5 .. 8; none otherwise.
    static std::optional<float> parse(std::string_view text);
};

}  // namespace engine::ui
