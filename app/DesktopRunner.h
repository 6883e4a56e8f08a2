#pragma once

#include <string>

namespace engine {
class World;
}

namespace app {

class PlayScript;

struct DesktopOptions {
    int width = 1280, height = 720;  ///< window size in pixels
    bool fullscreen = false;
    bool vsync = true;
    std::string screenshotFile;      ///< empty: no screenshot
    double screenshotAt = -1;        ///< seconds since start; the run ends after the shot
    double maxSeconds = -1;          ///< <= 0: until the window is closed
    int msaaSamples = 4;
    PlayScript* script = nullptr;    ///< a play-test script applied as in headless runs; may be null
};

/// Runs the game in a window: opens it with a GL context, adds the render service to `world`, and
/// runs frames (events → input → world.tick(real frame time) → show) at `time().targetFrameRate`
/// until the window closes, `maxSeconds` pass or the screenshot is taken. While the window has no
/// focus the world is not ticked (it keeps its state) and the sound is paused.
/// Returns the exit code: 0, or 1 when no window could be opened, the screenshot failed, or designer
/// data failed to load during the run.
int runDesktop(engine::World& world, const DesktopOptions& options);

}  // namespace app
