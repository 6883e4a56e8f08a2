#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class World;
struct WorldCensus;
}  // namespace engine

namespace app {

/// How a run ended, for main to log and report.
struct RunEnd {
    int exitCode = 0;
    std::string error;                ///< designer data that failed during the run (empty: none)
    bool stoppedBeforeFrame = false;  ///< the before-frame hook (the bot) ended the run
    std::optional<double> fps;        ///< window runs: frames per real second while the game ran
    std::optional<double>
        longestFrameMs;     ///< window runs: the longest frame's real milliseconds, its wait for the frame rate aside
    bool ranFrames = true;  ///< false when the run could not start (no window): no report
};

/// The run report both runners write: scene, build index, frames, simulated and game seconds, time
/// scale, objects (every object held, templates included), `live` (the world's census: see
/// `censusReport`), `log_lines` (every line the process logged), the state hash, `fps` for window runs
/// (frames per real second while the game ran) and `frame_ms_max` (the longest frame's real
/// milliseconds: input, simulation, render and swap), `render` for window runs (`draw_calls`, `triangles`,
/// `texture_bytes` of the last frame, and their `peak` over the run) and `error` when designer data
/// failed during the run.
nlohmann::json makeReport(engine::World& world, const std::string& error, std::optional<double> fps = std::nullopt,
                          std::optional<double> longestFrameMs = std::nullopt);

/// A world's census as the reports show it: `objects` (live scene objects), `templates`, `components`,
/// `routines`, `invokes`, `removals` (delayed ones not yet due), `event_subscriptions`, `services`
/// (what each service holds, by name: "physics bodies", "audio voices", ...) and `in_flight` (the
/// services' work under way: "web requests", "ad loads").
nlohmann::json censusReport(const engine::WorldCensus& census);

/// Writes the report as indented JSON; false (logged) when the file cannot be written.
bool writeReport(const std::filesystem::path& file, const nlohmann::json& report);

}  // namespace app
