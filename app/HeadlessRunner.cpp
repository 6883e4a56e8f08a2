#include "app/HeadlessRunner.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/PlayScript.h"
#include "app/RunReport.h"
#include "game/ReportFields.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace app {

RunEnd runHeadless(engine::World& world, const HeadlessOptions& options) {
    const bool recordedFrames = !options.frameTimes.empty();
    const auto totalFrames = recordedFrames ? static_cast<std::int64_t>(options.frameTimes.size())
                                            : static_cast<std::int64_t>(std::llround(options.maxSeconds / options.frameTime));
    const std::int64_t progressEvery = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::llround(1.0 / options.frameTime)));
    std::string error;
    bool stoppedBeforeFrame = false;
    std::int64_t frame = 0;
    for (; frame < totalFrames; ++frame) {
        try {
            if (options.script) options.script->applyDue(world, world.time().realtimeSinceStartup);
        } catch (const engine::LoadError& e) {
            error = e.what();
            engine::log(error);
            break;
        }
        if (options.beforeFrame && !options.beforeFrame(world)) {
            stoppedBeforeFrame = true;
            break;
        }
        world.tick(recordedFrames ? options.frameTimes[static_cast<std::size_t>(frame)] : options.frameTime);
        if (!world.lastLoadError().empty()) {
            error = world.lastLoadError();  // already logged by the world
            break;
        }
        if (world.quitRequested()) {
            engine::log("Quit from the game");
            break;
        }
        if (options.printProgress && (frame + 1) % progressEvery == 0) {
            const std::string level = game::progressSummary(world);
            engine::logf("[{:6.2f} s] scene {} frame {} objects {}{}{}", world.time().realtimeSinceStartup,
                         world.activeScene().name, world.time().frameCount, world.objectCount(), level.empty() ? "" : "; ",
                         level);
        }
    }
    if (frame == totalFrames && recordedFrames && options.lookAfterLastFrame) {
        try {
            if (options.script) options.script->applyDue(world, world.time().realtimeSinceStartup);
            if (options.beforeFrame) options.beforeFrame(world);
            stoppedBeforeFrame = true;
        } catch (const engine::LoadError& e) {
            error = e.what();
            engine::log(error);
        }
    }
    RunEnd end;
    end.stoppedBeforeFrame = stoppedBeforeFrame;
    end.error = error;
    end.exitCode = error.empty() ? 0 : 1;
    return end;
}

}  // namespace app
