#include "app/RunReport.h"

#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "game/ReportFields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace app {

nlohmann::json makeReport(engine::World& world, const std::string& error, std::optional<double> fps) {
    nlohmann::json r;
    r["scene"] = world.activeScene().name;
    r["build_index"] = world.activeScene().buildIndex;
    r["frames"] = world.time().frameCount;
    r["simulated_seconds"] = world.time().realtimeSinceStartup;
    r["game_seconds"] = world.time().time;
    r["time_scale"] = world.time().timeScale;
    r["objects"] = world.objectCount();
    r["log_lines"] = engine::logLineCount();
    r["state_hash"] = fmt::format("{:016x}", world.stateHash());
    game::fillReport(r, world);
    if (fps) r["fps"] = std::round(*fps * 10.0) / 10.0;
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
    out.close();
    if (!out) {
        engine::logf("Cannot write the report to {}", file.string());
        return false;
    }
    return true;
}

}  // namespace app
