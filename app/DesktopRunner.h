#pragma once

#include <functional>
#include <string>

#include "app/RunReport.h"

namespace engine {
class World;
}

namespace app {

class PlayScript;

struct DesktopOptions {
    int width = 1280, height = 720;  ///< window size in pixels (the windowed size when full screen)
    bool fullscreen = false;
    bool gles = false;       ///< OpenGL ES 3.0 for this run; the window.gles setting turns it on too
    bool sizeGiven = false;  ///< --width/--height were given (full screen says it keeps them for windowed)
    bool vsync = true;
    std::string screenshotFile;                       ///< empty: no screenshot
    double screenshotAt = -1;                         ///< seconds since start; the run ends after the shot
    double maxSeconds = -1;                           ///< <= 0: until the window is closed
    int msaaSamples = 4;                              ///< the most the quality level may use
    int quality = -1;                                 ///< 0 low, 1 medium, 2 high for this run; -1: the stored one
    PlayScript* script = nullptr;                     ///< applied by the world's real seconds since start
    std::function<bool(engine::World&)> beforeFrame;  ///< called before each frame (the bot); false ends the run
};

/// Exit code of a window run that found no display (the caller should run headless instead).
constexpr int kNoDisplayExitCode = 2;

/// Runs the game in a window: opens it with a GL context, adds the render service to `world`, and
/// runs frames (events → input → script → world.tick(real frame time) → show) at
/// `time().targetFrameRate` until the window closes, `maxSeconds` pass or the screenshot is taken.
/// While the window has no focus the world is not ticked (it keeps its state), the sound is paused
/// and the last frame is drawn again when the window needs it; focus resumes all. F3 shows the
/// frame-time overlay; F11 and Alt+Enter toggle full screen, which also follows `Screen::setFullscreen`
/// (the settings panel) and is kept in the preference store; F12 saves a time-stamped screenshot into
/// the data folder.
/// The exit code is 0; 1 when the window or renderer could not start, the screenshot failed, or
/// designer data failed during the run; kNoDisplayExitCode without a display.
RunEnd runDesktop(engine::World& world, const DesktopOptions& options);

}  // namespace app
