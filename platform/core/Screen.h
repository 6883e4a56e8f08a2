#pragma once

namespace engine {

/// The size of the game's screen in pixels (the window's drawable size; 1280 x 720 headless).
struct Screen {
    static int width();
    static int height();
    static void setSize(int width, int height);

    /// Full screen as it is, or as the game last asked for it: the window runner applies a change at
    /// its next frame and reports F11 / Alt+Enter back here. Headless it is only remembered.
    static bool fullscreen();
    static void setFullscreen(bool on);
};

/// Preference-store key (int, 1 or 0) of the player's full-screen choice; the window opens with it.
inline constexpr const char* kFullscreenPrefKey = "window.fullscreen";

}  // namespace engine
