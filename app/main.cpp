// The velstrand executable: the desktop game, or a headless run for tests and play-testing.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fmt/chrono.h>

#include "app/Autoplay.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/PlayScript.h"
#include "app/RunRecording.h"
#include "app/RunReport.h"
#include "game/AdSettings.h"
#include "game/LevelLaunch.h"
#include "game/RegisterAll.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/SceneInfo.h"
#include "platform/core/World.h"
#include "platform/web/Web.h"
#include "platform/input/Input.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Density.h"
#include "platform/ui/SafeArea.h"

namespace {

constexpr int kUsageError = 2;
constexpr double kHeadlessDefaultSeconds = 10.0;

struct Options {
    bool headless = false;
    std::string scene;
    int level = 0;
    std::optional<double> maxSeconds;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string reportFile;
    std::string scriptFile;
    std::string screenshotFile;
    double screenshotAt = 1.0;
    bool fullscreen = false;
    bool gles = false;
    std::string quality;  // empty: the stored "GraphicsQuality"
    std::string safeInsets;
    std::string density;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;
    std::string adConfigHost;
    bool offline = false;
    std::string recordFile;
    std::string replayFile;
    bool autoplay = false;
    bool touch = false;
};

// CLI11's own range check prints the whole range of a double; this one says what is wanted.
const CLI::Validator kPositive(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v <= 0) return "must be a positive number";
        return {};
    },
    "> 0", "POSITIVE");

const CLI::Validator kNotNegative(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < 0) return "must be a number of seconds >= 0";
        return {};
    },
    ">= 0", "NONNEGATIVE");

const CLI::Validator kInsets(
    [](std::string& text) -> std::string {
        return engine::ui::SafeArea::parse(text) ? std::string() : "must be four pixel counts >= 0: left,top,right,bottom";
    },
    "L,T,R,B", "INSETS");

const CLI::Validator kDensity(
    [](std::string& text) -> std::string {
        return engine::ui::Density::parse(text) ? std::string() : "must be pixels per dp, a number from 0.5 to 8";
    },
    "PX_PER_DP", "DENSITY");

void addOptions(CLI::App& cli, Options& o) {
    cli.add_flag("--headless", o.headless, "Run without a window, GL or sound device, at a fixed frame time of 1/60 s");
    cli.add_option("--scene", o.scene, "Scene to start in: a name from assets/scenes (MainMenu or MainMenu.json)")
        ->default_str("the first scene of assets/build.json");
    cli.add_option("--level", o.level, "Start this level (1-based) as its level button does: through the level selection and the loading screen into the game scene, unlocking nothing")
        ->check(CLI::PositiveNumber);
    cli.add_option("--max-seconds", o.maxSeconds, "Stop after this many seconds (simulated when headless)")
        ->check(kPositive)
        ->default_str("10 headless; a window runs until it is closed");
    cli.add_option("--seed", o.seed, "Seed of the world's random source")->capture_default_str();
    cli.add_option("--data-dir", o.dataDir, "Persistent data folder (prefs, saves, log, caches)")
        ->default_str("$XDG_DATA_HOME/velstrand, else ~/.local/share/velstrand");
    cli.add_option("--assets", o.assetsDir, "Assets folder, or an app package of it (tools/pack_assets.py)")->default_str("the game's own");
    cli.add_option("--report", o.reportFile, "Write the run report (JSON) to this file at the end of the run");
    cli.add_option("--script", o.scriptFile, "Play-test script: a JSON list of timed actions (window or headless)");
    auto* shot = cli.add_option("--screenshot", o.screenshotFile, "Render the frame at --screenshot-at into this PNG, then quit");
    cli.add_option("--screenshot-at", o.screenshotAt, "Second at which --screenshot is taken")
        ->check(kNotNegative)
        ->capture_default_str()
        ->needs(shot);
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 or Alt+Enter toggles it)");
    cli.add_option("--safe-insets", o.safeInsets, "Test display insets in pixels (notch, corners): UI keeps out of them")
        ->check(kInsets);
    cli.add_option("--density", o.density, "Screen density in pixels per dp (a phone: its dpi / 160), kept in the window.density setting")
        ->check(kDensity)
        ->default_str("the window.density setting, else 1");
    cli.add_option("--quality", o.quality, "Graphics quality for this run (low, medium, high); the settings panel keeps the player's choice")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    cli.add_flag("--gles", o.gles, "Render through OpenGL ES 3.0, as on phones (the window.gles setting keeps it on)");
    auto* width = cli.add_option("--width", o.width, "Window width in pixels")->check(kPositive)->capture_default_str();
    auto* height = cli.add_option("--height", o.height, "Window height in pixels")->check(kPositive)->capture_default_str();
    auto* record = cli.add_option("--record", o.recordFile, "Write the run's options, play script and input, frame by frame, to this file");
    cli.add_option("--replay", o.replayFile, "Replay a --record file headless (its seed, scene, script, input and frame times)")
        ->excludes(record);
    cli.callback([&o, width, height] { o.sizeGiven = width->count() > 0 || height->count() > 0; });
    cli.add_option("--ad-config-host", o.adConfigHost,
                   "Host of the ad configuration server, HOST or HOST:PORT (kept in the preference store)")
        ->check([](const std::string& host) {
            return game::isValidAdConfigHost(host) ? std::string() : "expected HOST or HOST:PORT, got '" + host + "'";
        });
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay,
                                  "The bot plays like a person: from the main menu level after level until --max-seconds; "
                                  "with --level it plays that level and stops at its outcome panel");
    cli.add_flag("--touch", o.touch,
                 "With --autoplay: the bot plays through the touch screen only (taps on buttons, the joystick, the touch buttons)")
        ->needs(autoplay);
    cli.add_flag("--offline", o.offline, "Report the network as not reachable: the game runs without ads");
}

// Combinations the parser cannot see; empty when the options make sense together.
std::string checkOptions(const Options& o) {
    if (!o.replayFile.empty() && !o.screenshotFile.empty()) return "--replay runs headless; --screenshot needs a window";
    if (o.headless && !o.screenshotFile.empty()) {
        return "--screenshot needs the renderer, which --headless leaves out; drop --headless (without a display, "
               "set SDL_VIDEODRIVER=offscreen)";
    }
    if (o.maxSeconds && !o.screenshotFile.empty() && o.screenshotAt > *o.maxSeconds) {
        return fmt::format("--screenshot-at {} is after the end of the run (--max-seconds {})", o.screenshotAt, *o.maxSeconds);
    }
    return {};
}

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

void warnLateActions(const app::PlayScript& script, const std::string& file, double runSeconds) {
    for (const app::PlayScript::Action* a : script.actionsAfter(runSeconds)) {
        engine::logf("Script warning: {}: entry {} is due at {} s, after the end of the run ({} s); it will not run", file,
                     a->index, a->at, runSeconds);
    }
}

// The options that shape a run, as a recording keeps them.
nlohmann::json recordedOptions(const Options& o, const std::string& scene) {
    return {{"seed", o.seed}, {"scene", scene}, {"level", o.level}, {"headless", o.headless}, {"assets", o.assetsDir},
            {"max_seconds", o.maxSeconds ? nlohmann::json(*o.maxSeconds) : nlohmann::json()},
            {"offline", o.offline}, {"ad_config_host", o.adConfigHost}, {"autoplay", o.autoplay}, {"touch", o.touch}};
}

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
        o.adConfigHost = r.value("ad_config_host", std::string());
        o.assetsDir = r.at("assets").get<std::string>();
        const nlohmann::json& seconds = r.at("max_seconds");
        o.maxSeconds = seconds.is_null() ? std::nullopt : std::optional(seconds.get<double>());
    } catch (const nlohmann::json::exception& e) {
        throw engine::LoadError(file + ": the recorded options are incomplete: " + e.what());
    }
    o.headless = true;
    o.scriptFile.clear();
}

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
    wo.seed = o.seed;
    wo.headless = o.headless;
    engine::World world(wo);
    engine::startRunLog(world.dataDir() / "velstrand.log");
    logRunStart(world);
    game::addServices(world);
    const int loggedScenes = 0;
    world.sceneLoaded.subscribe(&loggedScenes, [](const engine::SceneInfo& s, engine::LoadMode) {
        engine::logf("Scene {} loaded (build index {})", s.name, s.buildIndex);
    });
    if (!o.adConfigHost.empty()) game::storeAdConfigHost(world, o.adConfigHost);
    if (o.offline) world.service<engine::web::Web>()->setOffline(true);
    if (!o.density.empty()) world.prefs().setFloat(engine::ui::Density::kPrefKey, *engine::ui::Density::parse(o.density));
    engine::ui::Density::setPixelsPerDp(world.prefs().getFloat(engine::ui::Density::kPrefKey, 1.f));

    app::PlayScript script;
    const nlohmann::json scriptJson = replay ? replay->script
                                    : o.scriptFile.empty() ? nlohmann::json() : app::RunRecording::readScript(o.scriptFile);
    const std::string scriptName = replay ? o.replayFile : o.scriptFile;
    if (!scriptJson.is_null()) {
        script = app::PlayScript::fromJson(scriptJson, scriptName, &world);
        const std::optional<double> runSeconds = o.headless ? std::optional(o.maxSeconds.value_or(kHeadlessDefaultSeconds))
                                                            : o.maxSeconds;
        if (runSeconds) warnLateActions(script, scriptName, *runSeconds);
    }
    const std::string scene = o.level > 0 ? std::string() : firstScene(world, o);
    // The tape starts before the scene loads: what the scene's creation hands in belongs to frame 1.
    app::RunRecording recording;
    auto* input = world.service<engine::input::Input>();
    if (!o.recordFile.empty() && input) {
        recording.options = recordedOptions(o, scene);
        recording.script = scriptJson;
        input->recordTo(recording.tape, world.time().realtimeSinceStartup);
        engine::logf("Recording the run to {}", o.recordFile);
    } else if (replay && input) {
        input->replayFrom(replay->tape);
        engine::logf("Replaying {}", o.replayFile);
    }
    if (o.level > 0) {
        if (const std::string why = game::startLevelFromSelection(world, o.level); !why.empty()) {
            engine::log(why);
            return 1;
        }
    } else {
        world.loadSceneNow(scene);
    }

    std::optional<app::Autoplay> bot;
    if (o.autoplay) bot.emplace(o.level > 0, o.touch ? app::Autoplay::Hands::Touch : app::Autoplay::Hands::Keys, o.level);
    app::RunEnd end;
    if (!o.headless) {
        app::DesktopOptions d;
        d.width = o.width;
        d.height = o.height;
        d.fullscreen = o.fullscreen;
        d.gles = o.gles;
        if (!o.quality.empty()) d.quality = o.quality == "low" ? 0 : o.quality == "medium" ? 1 : 2;
        d.sizeGiven = o.sizeGiven;
        d.screenshotFile = o.screenshotFile;
        d.screenshotAt = o.screenshotFile.empty() ? -1.0 : o.screenshotAt;
        d.maxSeconds = o.maxSeconds.value_or(-1.0);
        d.script = scriptJson.is_null() ? nullptr : &script;
        if (bot) d.beforeFrame = [&bot](engine::World& w) { return bot->step(w); };
        end = app::runDesktop(world, d);
    } else {
        app::HeadlessOptions ho;
        ho.maxSeconds = o.maxSeconds.value_or(kHeadlessDefaultSeconds);
        ho.script = scriptJson.is_null() ? nullptr : &script;
        if (replay) {
            ho.frameTimes = replay->tape.frameTimes();
            ho.lookAfterLastFrame = replay->options.value("stopped_before_frame", false);
        }
        if (bot) ho.beforeFrame = [&bot](engine::World& w) { return bot->step(w); };
        end = app::runHeadless(world, ho);
    }
    engine::logf("Exit {} after {} frames, {:.2f} s", end.exitCode, world.time().frameCount, world.time().realtimeSinceStartup);
    if (end.ranFrames) {
        nlohmann::json report = app::makeReport(world, end.error, end.fps, end.longestFrameMs);
        if (bot) report["bot"] = bot->report();
        if (o.headless) std::fprintf(stdout, "%s\n", report.dump(2).c_str());
        if (!o.reportFile.empty() && !app::writeReport(o.reportFile, report) && end.exitCode == 0) return 1;
    }
    if (!o.recordFile.empty() && input) {
        input->stopTape();
        recording.options["stopped_before_frame"] = end.stoppedBeforeFrame;
        if (!recording.save(o.recordFile) && end.exitCode == 0) return 1;
    }
    return end.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Velstrand: fight on foot, transform into a jet, clear the level."};
    Options options;
    addOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return kUsageError;
    }
    if (const std::string problem = checkOptions(options); !problem.empty()) {
        std::fprintf(stderr, "velstrand: %s\n", problem.c_str());
        return kUsageError;
    }
    try {
        return run(options);
    } catch (const engine::LoadError& e) {
        engine::log(e.what());
        return 1;
    } catch (const std::exception& e) {
        // Loaders turn bad data into a LoadError; anything else is still one clear line and a failed run.
        engine::logf("Run failed: {}", e.what());
        return 1;
    }
}
