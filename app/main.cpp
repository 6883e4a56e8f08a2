// The velstrand executable: the desktop game, or a headless run for tests and play-testing.

#include <cstdlib>

#include <CLI/CLI.hpp>

#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/PlayScript.h"
#include "game/LevelLaunch.h"
#include "game/RegisterAll.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

struct Options {
    bool headless = false;
    std::string scene;
    int level = 0;
    double maxSeconds = -1.0;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string reportFile;
    std::string scriptFile;
    std::string screenshotFile;
    double screenshotAt = 1.0;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
};

void addOptions(CLI::App& cli, Options& o) {
    cli.add_flag("--headless", o.headless, "Run without a window, GL or sound device, at a fixed frame time of 1/60 s");
    cli.add_option("--scene", o.scene, "Scene to start in (a name from assets/scenes; default: build index 0)");
    cli.add_option("--level", o.level, "Start this level (1-based) as its level button does: store it and load the game scene")
        ->check(CLI::PositiveNumber);
    cli.add_option("--max-seconds", o.maxSeconds, "Stop after this many simulated seconds (headless default 10)");
    cli.add_option("--seed", o.seed, "Seed of the world's random source");
    cli.add_option("--data-dir", o.dataDir, "Persistent data folder (default $XDG_DATA_HOME/velstrand)");
    cli.add_option("--assets", o.assetsDir, "Assets folder (default: the game's own)");
    cli.add_option("--report", o.reportFile, "Write the run report (JSON) to this file");
    cli.add_option("--script", o.scriptFile, "Play-test script: a JSON list of timed actions");
    cli.add_option("--screenshot", o.screenshotFile, "Render one frame to this PNG file, then quit");
    cli.add_option("--screenshot-at", o.screenshotAt, "Simulated second at which --screenshot is taken");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::PositiveNumber);
}

std::string firstScene(const engine::World& world, const Options& o) {
    if (!o.scene.empty()) return o.scene;
    if (!world.buildList().empty()) return world.buildList().front();
    return "MainMenu";
}

int run(const Options& o) {
    game::registerAll();
    engine::WorldOptions wo;
    wo.assetsDir = o.assetsDir;
    wo.dataDir = o.dataDir;
    wo.seed = o.seed;
    wo.headless = o.headless;
    engine::World world(wo);
    engine::setLogFile(world.dataDir() / "velstrand.log");
    game::addServices(world);

    app::PlayScript script;
    if (!o.scriptFile.empty()) script = app::PlayScript::load(o.scriptFile);
    const std::string scene = o.level > 0 ? game::prepareLevelStart(world, o.level) : firstScene(world, o);
    engine::logf("Loading scene {}", scene);
    world.loadSceneNow(scene);

    if (!o.headless) {
        app::DesktopOptions d;
        d.width = o.width;
        d.height = o.height;
        d.fullscreen = o.fullscreen;
        d.screenshotFile = o.screenshotFile;
        d.screenshotAt = o.screenshotFile.empty() ? -1.0 : o.screenshotAt;
        d.maxSeconds = o.maxSeconds;
        d.script = o.scriptFile.empty() ? nullptr : &script;
        return app::runDesktop(world, d);
    }
    app::HeadlessOptions ho;
    ho.maxSeconds = o.maxSeconds > 0 ? o.maxSeconds : 10.0;
    ho.reportFile = o.reportFile;
    ho.script = o.scriptFile.empty() ? nullptr : &script;
    return app::runHeadless(world, ho);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Velstrand: fight on foot, transform into a jet, clear the level."};
    Options options;
    addOptions(cli, options);
    CLI11_PARSE(cli, argc, argv);
    try {
        return run(options);
    } catch (const engine::LoadError& e) {
        engine::log(e.what());
        return 1;
    }
}
