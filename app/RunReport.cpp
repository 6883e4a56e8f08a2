/*
 * Gathers a run's figures from the world into one JSON object and writes it to disk. makeReport
 * reads the world as it stands when called, nests the census under "live" and, if the world has a
 * renderer, its figures under "render". Figures that do not apply are left out rather than set to
 * null, so readers must test for the key. Writing is a separate step that takes any JSON.
 */
#include "app/RunReport.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/ReportFields.h"
#include "platform/core/World.h"
#include "platform/render/FrameBudget.h"
#include "platform/render/Renderer.h"

namespace app {
namespace {

// The frame-budget figures of the last frame drawn and the largest of each over the run, and the
// phone budget they are held to ("over_budget" names the peak figures beyond it; empty when none).
nlohmann::json renderFigures(const engine::render::Renderer& renderer) {
    using engine::render::FrameBudget;
    // One shape for the last frame and the peak, so the two compare key by key.
    auto figures = [](const engine::render::Renderer::Stats& s) {
        return nlohmann::json{
            {"draw_calls", s.drawCalls}, {"triangles", s.triangles}, {"texture_bytes", s.textureBytes}};
    };
    nlohmann::json out = figures(renderer.stats());
    out["peak"] = figures(renderer.peakStats());
    // The texture budget is multiplied out from MiB to bytes to share the unit of texture_bytes: 1
    // MiB gives 1048576.
    out["budget"] = {{"draw_calls", FrameBudget::kDrawCalls},
                     {"triangles", FrameBudget::kTriangles},
                     {"texture_bytes", static_cast<std::int64_t>(FrameBudget::kTextureMiB * 1024 * 1024)}};
    // Judged on the peak, so one heavy frame in mid-run counts even when the last frame is light.
    out["over_budget"] = FrameBudget::over(renderer.peakStats());
    return out;
}

}  // namespace

nlohmann::json censusReport(const engine::WorldCensus& c) {
    // Both start as objects, so a group without figures shows as {} and not null. Names must be
    // unique within a group, as a repeated one overwrites the earlier count.
    nlohmann::json services = nlohmann::json::object();
    nlohmann::json inFlight = nlohmann::json::object();
    for (const engine::CensusFigure& f : c.services) (f.inFlight ? inFlight : services)[std::string(f.name)] = f.count;
    return {{"objects", c.liveObjects},
            {"templates", c.templateObjects},
            {"components", c.components},
            {"routines", c.routines},
            {"invokes", c.pendingInvokes},
            {"removals", c.pendingRemovals},
            {"event_subscriptions", c.eventSubscriptions},
            {"services", services},
            {"in_flight", inFlight}};
}

nlohmann::json makeReport(engine::World& world, const std::string& error, std::optional<double> fps,
                          std::optional<double> longestFrameMs) {
    nlohmann::json r;
    r["scene"] = world.activeScene().name;
    r["build_index"] = world.activeScene().buildIndex;
    r["frames"] = world.time().frameCount;
    r["simulated_seconds"] = world.time().realtimeSinceStartup;
    r["game_seconds"] = world.time().time;
    r["time_scale"] = world.time().timeScale;
    r["objects"] = world.objectCount();
    r["live"] = censusReport(world.census());
    r["log_lines"] = engine::logLineCount();
    // Text, not a number: many JSON readers hold numbers as doubles, exact only up to 2^53.
    // Zero-padded to 16 digits, so 255 becomes 00000000000000ff.
    r["state_hash"] = fmt::format("{:016x}", world.stateHash());
    // Called before the optional keys below, which therefore win if a name is used twice.
    engine::fillReport(r, world);
    // Keeps one decimal: 59.94 becomes 599.4, rounds to 599 and is stored as 59.9.
    if (fps) r["fps"] = std::round(*fps * 10.0) / 10.0;
    if (longestFrameMs) r["frame_ms_max"] = std::round(*longestFrameMs * 10.0) / 10.0;
    if (const auto* renderer = world.service<engine::render::Renderer>()) r["render"] = renderFigures(*renderer);
    if (!error.empty()) r["error"] = error;
    return r;
}

bool writeReport(const std::filesystem::path& file, const nlohmann::json& report) {
    // Written whole or not at all; a failure is logged by the file layer, naming the file and the cause.
    return engine::Paths::writeFileAtomically(file, report.dump(2) + "\n");
}

}  // namespace app
