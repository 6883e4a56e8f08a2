// The velstrand executable: the desktop game, or a headless run for tests and play-testing.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>

#include <unistd.h>

#include <fmt/chrono.h>
#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/PlayScript.h"
#include "app/RunRecording.h"
#include "app/RunReport.h"
#include "app/bot/Autoplay.h"
#include "game/register/AdSettings.h"
#include "game/register/LevelLaunch.h"
#include "game/register/RegisterAll.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneInfo.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Density.h"
#include "platform/ui/SafeArea.h"
#include "platform/web/Web.h"

namespace {

using app::kHeadlessDefaultSeconds;
using app::kUsageError;
using app::Options;

// The scene a run opens with when no level was asked for. An explicit scene option wins and goes
// through sceneNameOf; without one the first entry of the build list is used, and "MainMenu" only
// when that list is empty.
std::string firstScene(const engine::World& world, const Options& o) {
    if (!o.scene.empty()) return engine::World::sceneNameOf(o.scene);
    if (!world.buildList().empty()) return world.buildList().front();
    return "MainMenu";
}

void logRunStart(const engine::World& world) {
    const auto now = std::chrono::system_clock::now();
    engine::logf("Velstrand {} started {:%Y-%m-%d %H:%M:%S} UTC, pid {}, data folder {}", VELSTRAND_VERSION,
                 fmt::gmtime(std::chrono::system_clock::to_time_t(now)), static_cast<long>(::getpid()),
                 world.dataDir().string());
}

// Compares each action's due time with the planned length of the run. It only warns: the script
// stays as it is and the run goes ahead.
void warnLateActions(const app::PlayScript& script, const std::string& file, double runSeconds) {
    for (const app::PlayScript::Action* a : script.actionsAfter(runSeconds)) {
        engine::warnf("Script warning: {}: entry {} is due at {} s, after the end of the run ({} s); it will not run",
                      file, a->index, a->at, runSeconds);
    }
}

// The options that shape a run, as a recording keeps them.
nlohmann::json recordedOptions(const Options& o, const std::string& scene) {
    // A missing time limit is stored as null rather than left out, because applyRecordedOptions
    // demands the max_seconds key and reads null as "no limit given". A key added here takes
    // effect in a replay only once it is read there too.
    return {{"seed", o.seed},         {"scene", scene},
            {"level", o.level},       {"headless", o.headless},
            {"assets", o.assetsDir},  {"max_seconds", o.maxSeconds ? nlohmann::json(*o.maxSeconds) : nlohmann::json()},
            {"offline", o.offline},   {"ad_config_host", o.adConfigHost},
            {"autoplay", o.autoplay}, {"touch", o.touch},
            {"human", o.human}};
}

// Overwrites the options that shape a run with the recorded ones; those not named here, such as
// the data folder or the report file, stay as the command line gave them. Keys read with at() are
// required, those read with value() fall back to a default when absent. A missing required key or
// a value of the wrong type ends up as a LoadError naming the file.
void applyRecordedOptions(const nlohmann::json& r, const std::string& file, Options& o) {
    try {
        o.seed = r.at("seed").get<std::uint64_t>();
        o.scene = r.at("scene").get<std::string>();
        o.level = r.value("level", 0);
        o.offline = r.value("offline", false);
        // The bot presses buttons itself as well as through input, so a replay runs it again; its input
        // then comes from the tape.
        o.autoplay = r.value("autoplay", false);
        o.touch = r.value("touch", false);
        o.human = r.value("human", false);
        o.adConfigHost = r.value("ad_config_host", std::string());
        o.assetsDir = r.at("assets").get<std::string>();
        const nlohmann::json& seconds = r.at("max_seconds");
        o.maxSeconds = seconds.is_null() ? std::nullopt : std::optional(seconds.get<double>());
    } catch (const nlohmann::json::exception& e) {
        throw engine::LoadError(file + ": the recorded options are incomplete: " + e.what());
    }
    // A replay runs without a window even if the recorded run had one, and its script comes out of
    // the recording, so a script file given beside it is dropped.
    o.headless = true;
    o.scriptFile.clear();
}

// The run in one line for the terminal; the report file (or --verbose) has the rest.
std::string resultLine(const nlohmann::json& report, int exitCode) {
    std::string line =
        fmt::format("Result: exit {}, scene {}, {} frames, {:.2f} s", exitCode, report.value("scene", std::string()),
                    report.value("frames", 0), report.value("simulated_seconds", 0.0));
    if (!report.value("level", nlohmann::json()).is_null()) line += fmt::format("; level {}", report["level"].dump());
    // The outcome has three states: no key prints nothing, a null prints "none yet", and a string
    // is printed as it is.
    if (report.contains("outcome"))
        line += fmt::format(", outcome {}",
                            report["outcome"].is_null() ? "none yet" : report["outcome"].get<std::string>());
    if (report.contains("score")) line += fmt::format(", score {}", report["score"].dump());
    return line;
}

// Takes the options by value because a replay rewrites them before anything else reads them. The
// order matters: the world is set up from the final options, input recording or replay starts
// next, and only then does the first scene or level load.
int run(Options o) {
    std::optional<app::RunRecording> replay;
    if (!o.replayFile.empty()) {
        replay = app::RunRecording::load(o.replayFile);
        applyRecordedOptions(replay->options, o.replayFile, o);
    }
    game::registerAll();
    if (!o.safeInsets.empty()) engine::ui::SafeArea::setInsets(*engine::ui::SafeArea::parse(o.safeInsets));
    engine::WorldOptions wo;
    wo.assetsDir = o.assetsDir;
    wo.dataDir = o.dataDir;
    wo.cacheDir = o.cacheDir;
    wo.seed = o.seed;
    wo.headless = o.headless;
    engine::setTerminalShowsEverything(o.verbose);
    engine::World world(wo);
    // The log lives in the world's data folder, so it can only start once the world exists.
    engine::startRunLog(world.dataDir() / "velstrand.log");
    logRunStart(world);
    game::addServices(world);
    // Only the address is used, to identify this subscription; the value is never read.
    // Subscribing here, ahead of the first load, lets that scene be logged too.
    const int loggedScenes = 0;
    world.sceneLoaded.subscribe(&loggedScenes, [](const engine::SceneInfo& s, engine::LoadMode) {
        engine::logf("Scene {} loaded (build index {})", s.name, s.buildIndex);
    });
    if (!o.adConfigHost.empty()) game::storeAdConfigHost(world, o.adConfigHost);
    if (o.offline) world.service<engine::web::Web>()->setOffline(true);
    if (!o.density.empty())
        world.prefs().setFloat(engine::ui::Density::kPrefKey, *engine::ui::Density::parse(o.density));
    // Reads back what was just stored, so a density given now and one kept in the prefs take the
    // same path; with neither, the density is 1.
    engine::ui::Density::setPixelsPerDp(world.prefs().getFloat(engine::ui::Density::kPrefKey, 1.f));

    app::PlayScript script;
    const nlohmann::json scriptJson = replay                 ? replay->script
                                      : o.scriptFile.empty() ? nlohmann::json()
                                                             : app::RunRecording::readScript(o.scriptFile);
    const std::string scriptName = replay ? o.replayFile : o.scriptFile;
    if (!scriptJson.is_null()) {
        script = app::PlayScript::fromJson(scriptJson, scriptName, &world);
        // A headless run has an end even without a limit, namely the default length. A desktop run
        // without a limit has none, so no action can be too late and the check is skipped.
        const std::optional<double> runSeconds =
            o.headless ? std::optional(o.maxSeconds.value_or(kHeadlessDefaultSeconds)) : o.maxSeconds;
        if (runSeconds) warnLateActions(script, scriptName, *runSeconds);
    }
    // Stays empty when a level is started directly. A recording then holds an empty scene beside
    // the level number, and its replay takes the level branch again without needing a scene.
    const std::string scene = o.level > 0 ? std::string() : firstScene(world, o);
    // The tape starts before the scene loads: what the scene's creation hands in belongs to frame 1.
    app::RunRecording recording;
    auto* input = world.service<engine::input::Input>();
    if (!o.recordFile.empty() && input) {
        recording.options = recordedOptions(o, scene);
        // The script's content goes into the recording, not its file name, so a replay doesn't
        // depend on the script file.
        recording.script = scriptJson;
        input->recordTo(recording.tape, world.time().realtimeSinceStartup);
        engine::logf("Recording the run to {}", o.recordFile);
    } else if (replay && input) {
        input->replayFrom(replay->tape);
        engine::logf("Replaying {}", o.replayFile);
    }
    if (o.level > 0) {
        // An empty string means the level was started; any other text is the reason it was not,
        // and the run ends with exit code 1 before its first frame.
        if (const std::string why = game::startLevelFromSelection(world, o.level); !why.empty()) {
            engine::warn(why);
            return 1;
        }
    } else {
        world.loadSceneNow(scene);
    }

    // Declared outside the branches below because the beforeFrame callbacks capture it by
    // reference and it is asked for its report after the run.
    std::optional<app::Autoplay> bot;
    if (o.autoplay) {
        bot.emplace(o.level > 0, o.touch ? app::Autoplay::Hands::Touch : app::Autoplay::Hands::Keys, o.level, o.human,
                    o.seed);
    }
    app::RunEnd end;
    if (!o.headless) {
        app::DesktopOptions d;
        d.width = o.width;
        d.height = o.height;
        d.fullscreen = o.fullscreen;
        d.gles = o.gles;
        // Without the option the default in DesktopOptions stands. Otherwise "low" gives 0,
        // "medium" gives 1 and any other text gives 2.
        if (!o.quality.empty()) d.quality = o.quality == "low" ? 0 : o.quality == "medium" ? 1 : 2;
        d.sizeGiven = o.sizeGiven;
        d.screenshotFile = o.screenshotFile;
        d.screenshotAt = o.screenshotFile.empty() ? -1.0 : o.screenshotAt;
        d.maxSeconds = o.maxSeconds.value_or(-1.0);
        // A null pointer tells the runner that there is no script; the empty PlayScript declared
        // above is not passed on.
        d.script = scriptJson.is_null() ? nullptr : &script;
        if (bot) d.beforeFrame = [&bot](engine::World& w) { return bot->step(w); };
        end = app::runDesktop(world, d);
    } else {
        app::HeadlessOptions ho;
        ho.maxSeconds = o.maxSeconds.value_or(kHeadlessDefaultSeconds);
        ho.script = scriptJson.is_null() ? nullptr : &script;
        if (replay) {
            // The recorded frame times are handed over so that the tape's input meets the same
            // frames as in the recorded run.
            ho.frameTimes = replay->tape.frameTimes();
            ho.lookAfterLastFrame = replay->options.value("stopped_before_frame", false);
        }
        if (bot) ho.beforeFrame = [&bot](engine::World& w) { return bot->step(w); };
        end = app::runHeadless(world, ho);
    }
    engine::logf("Exit {} after {} frames, {:.2f} s", end.exitCode, world.time().frameCount,
                 world.time().realtimeSinceStartup);
    // A run that ended before any frame gets no report and no result line; its exit code is still
    // returned below.
    if (end.ranFrames) {
        nlohmann::json report = app::makeReport(world, end.error, end.fps, end.longestFrameMs);
        if (bot) report["bot"] = bot->report();
        if (o.headless && o.verbose) std::fprintf(stdout, "%s\n", report.dump(2).c_str());
        // To stdout, beside the log: the log ends with its exit line, as the report counts it.
        std::fprintf(stdout, "%s\n", resultLine(report, end.exitCode).c_str());
        // A report that can't be written turns even a successful run into exit code 1.
        if (!o.reportFile.empty() && !app::writeReport(o.reportFile, report)) return 1;
    }
    if (!o.recordFile.empty() && input) {
        input->stopTape();
        // Known only after the run, so it is added to the options stored at the start. A replay
        // reads it back to decide on a last look after the final frame.
        recording.options["stopped_before_frame"] = end.stoppedBeforeFrame;
        if (!recording.save(o.recordFile)) return 1;
    }
    return end.exitCode;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): a fault nothing caught ends the run loudly, as it should
int main(int argc, char** argv) {
    CLI::App cli{"Velstrand: fight on foot, transform into a jet, clear the level."};
    Options options;
    app::addOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Asking for help also arrives as an exception, and a kind of ParseError at that, so these
        // handlers must stand before the general one or help would count as a usage error.
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own exit code is dropped in favour of kUsageError.
        cli.exit(e);
        return kUsageError;
    }
    // The options are checked as a whole only if this first check finds nothing, so at most one
    // problem is printed.
    std::string problem = app::valueThatIsAnOption(cli);
    if (problem.empty()) problem = app::checkOptions(options);
    if (!problem.empty()) {
        std::fprintf(stderr, "velstrand: %s\n", problem.c_str());
        return kUsageError;
    }
    try {
        return run(options);
    } catch (const engine::LoadError& e) {
        engine::warn(e.what());
        return 1;
    } catch (const std::exception& e) {
        // Loaders turn bad data into a LoadError; anything else is still one clear line and a failed run.
        engine::warnf("Run failed: {}", e.what());
        return 1;
    }
}
