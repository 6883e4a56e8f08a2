#include "app/HeadlessRunner.h"

#include <cmath>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/PlayScript.h"
#include "game/ReportFields.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace app {
namespace {

nlohmann::json makeReport(engine::World& world, std::size_t logLinesAtStart, const std::string& error) {
    nlohmann::json r;
    r["scene"] = world.activeScene().name;
    r["build_index"] = world.activeScene().buildIndex;
    r["frames"] = world.time().frameCount;
    r["simulated_seconds"] = world.time().realtimeSinceStartup;
    r["game_seconds"] = world.time().time;
    r["time_scale"] = world.time().timeScale;
    r["objects"] = world.objectCount();
    r["log_lines"] = engine::logLineCount() - logLinesAtStart;
    r["state_hash"] = fmt::format("{:016x}", world.stateHash());
    game::fillReport(r, world);
    if (!error.empty()) r["error"] = error;
    return r;
}

bool writeReport(const std::filesystem::path& file, const nlohmann::json& report) {
    std::ofstream out(file);
    if (!out) {
        engine::logf("Cannot write the report to {}", file.string());
        return false;
    }
    out << report.dump(2) << '\n';
    return static_cast<bool>(out);
}

}  // namespace

int runHeadless(engine::World& world, const HeadlessOptions& options) {
    const std::size_t logAtStart = engine::logLineCount();
    const auto totalFrames = static_cast<std::int64_t>(std::llround(options.maxSeconds / options.frameTime));
    const std::int64_t progressEvery = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::llround(1.0 / options.frameTime)));
    std::string error;
    for (std::int64_t frame = 0; frame < totalFrames; ++frame) {
        try {
            if (options.script) options.script->applyDue(world, world.time().realtimeSinceStartup);
        } catch (const engine::LoadError& e) {
            error = e.what();
            break;
        }
        world.tick(options.frameTime);
        if (!world.lastLoadError().empty()) {
            error = world.lastLoadError();
            break;
        }
        if (options.printProgress && (frame + 1) % progressEvery == 0) {
            engine::logf("[{:6.2f} s] scene {} frame {} objects {}", world.time().realtimeSinceStartup,
                         world.activeScene().name, world.time().frameCount, world.objectCount());
        }
    }
    const nlohmann::json report = makeReport(world, logAtStart, error);
    std::fprintf(stdout, "%s\n", report.dump(2).c_str());
    if (!options.reportFile.empty() && !writeReport(options.reportFile, report)) return 1;
    if (!error.empty()) {
        engine::log(error);
        return 1;
    }
    return 0;
}

}  // namespace app
