#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace app {

class PlayScript;

struct HeadlessOptions {
    double maxSeconds = 10.0;        ///< simulated real seconds to run
    float frameTime = 1.f / 60.f;    ///< fixed real frame time
    std::filesystem::path reportFile;
    PlayScript* script = nullptr;
    bool printProgress = true;
};

/// Ticks a world with a fixed frame time, applying a play-test script, and writes the run report.
/// Returns the process exit code: 0, or 1 when designer data failed to load during the run.
int runHeadless(engine::World& world, const HeadlessOptions& options);

}  // namespace app
