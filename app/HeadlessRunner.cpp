#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/PlayScript.h"
#include "app/RunReport.h"
#include "game/level/LevelReport.h"
#include "platform/audio/Audio.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace app {
namespace {

// ---- app lifecycle: a headless run goes to the background as a window does when it is minimised

struct Away {
    std::int64_t framesLeft = -1;  // frames until the app comes back; -1: until a foreground event
};

void silence(engine::World& world, bool silent) {
    if (auto* audio = world.service<engine::audio::Audio>()) audio->setPaused(silent);
}

enum class AwayStep { Tick, Skip, End };

// Takes the events a script or a test posted, as the platform's own, and answers whether this frame
// ticks: the world stands still while the app is in the background (real time passes). A replay
// brings the app back at once, since its recorded frames are the ticked ones only; an away without
// an end then ends the replay, as the recorded run stayed away to its end.
AwayStep followAppEvents(engine::World& world, Away& away, float frameTime, bool replay) {
    engine::AppLifecycle& life = world.lifecycle();
    if (life.hasPosted()) {
        for (const engine::AppLifecycle::Posted& p : life.takePosted()) {
            switch (p.event) {
                case engine::AppEvent::Background:
                case engine::AppEvent::Minimize:
                    life.enterBackground();
                    silence(world, true);
                    away.framesLeft =
                        p.awaySeconds > 0 ? std::max<std::int64_t>(1, std::llround(p.awaySeconds / frameTime)) : -1;
                    break;
                case engine::AppEvent::Foreground:
                case engine::AppEvent::Restore:
                    life.enterForeground();
                    silence(world, false);
                    break;
                case engine::AppEvent::LowMemory: life.lowMemory(); break;
            }
        }
    }
    if (!life.inBackground()) return AwayStep::Tick;
    if (away.framesLeft == 0 || (replay && away.framesLeft > 0)) {
        life.enterForeground();
        silence(world, false);
        return AwayStep::Tick;
    }
    if (replay) return AwayStep::End;
    if (away.framesLeft > 0) --away.framesLeft;
    return AwayStep::Skip;
}

}  // namespace

RunEnd runHeadless(engine::World& world, const HeadlessOptions& options) {
    const bool recordedFrames = !options.frameTimes.empty();
    const auto totalFrames = recordedFrames
                                 ? static_cast<std::int64_t>(options.frameTimes.size())
                                 : static_cast<std::int64_t>(std::llround(options.maxSeconds / options.frameTime));
    const std::int64_t progressEvery =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::llround(1.0 / options.frameTime)));
    std::string error;
    bool stoppedBeforeFrame = false;
    std::int64_t frame = 0;
    Away away;
    for (; frame < totalFrames; ++frame) {
        try {
            if (options.script) options.script->applyDue(world, world.time().realtimeSinceStartup);
        } catch (const engine::LoadError& e) {
            error = e.what();
            engine::warn(error);
            break;
        }
        const AwayStep step = followAppEvents(world, away, options.frameTime, recordedFrames);
        if (step == AwayStep::End) break;
        if (step == AwayStep::Skip) continue;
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
            // Every second in the log; every ten seconds on the terminal too.
            const bool toTerminal = (frame + 1) % (progressEvery * 10) == 0;
            (toTerminal ? engine::tell : engine::log)(
                fmt::format("[{:6.2f} s] scene {} frame {} objects {}{}{}", world.time().realtimeSinceStartup,
                            world.activeScene().name, world.time().frameCount, world.objectCount(),
                            level.empty() ? "" : "; ", level));
        }
    }
    if (frame == totalFrames && recordedFrames && options.lookAfterLastFrame) {
        try {
            if (options.script) options.script->applyDue(world, world.time().realtimeSinceStartup);
            if (options.beforeFrame) options.beforeFrame(world);
            stoppedBeforeFrame = true;
        } catch (const engine::LoadError& e) {
            error = e.what();
            engine::warn(error);
        }
    }
    RunEnd end;
    end.stoppedBeforeFrame = stoppedBeforeFrame;
    end.error = error;
    end.exitCode = error.empty() ? 0 : 1;
    return end;
}

}  // namespace app
