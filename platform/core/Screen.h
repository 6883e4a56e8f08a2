#pragma once

namespace engine {

/// The size of the game's screen in pixels (the window's drawable size; 1280 x 720 headless).
struct Screen {
    static int width();
    static int height();
    static void setSize(int width, int height);
};

}  // namespace engine
