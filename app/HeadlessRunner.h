#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/RunReport.h"

namespace engine {
class World;
}

namespace app {

class PlayScript;

struct HeadlessOptions {
    double maxSeconds = 10.0;      ///< simulated real seconds to run
    float frameTime = 1.f / 60.f;  ///< fixed real frame time
    /// When not empty, the run is these frames (a replay's recorded frame times) instead of maxSeconds.
    std::vector<float> frameTimes;
    PlayScript* script = nullptr;
    /// Called before every frame (the autoplay bot); returning false ends the run there.
    std::function<bool(engine::World&)> beforeFrame;
    /// With `frameTimes`: after the last frame, the script and `beforeFrame` get their look once more,
    /// as in a recorded run that the before-frame hook ended there.
    bool lookAfterLastFrame = false;
    bool printProgress = true;
};

/// Ticks a world with a fixed frame time, applying a play-test script. The exit code is 0, or 1 when
/// designer data (a scene, a script action) failed during the run; main logs and reports the end.
RunEnd runHeadless(engine::World& world, const HeadlessOptions& options);

}  // namespace app
