// BM_LevelFrame: one whole simulation frame of the game's heaviest level at its busiest moment,
// headless (no rendering), on the thread that runs the game: input, the physics steps with their
// reports, the navigation crowd, every component's update, the routines and animation. The level is
// the one of MainScene's level table with the most enemies, brought to the moment where every
// activator and spawner has fired and every enemy chases the player (bench/support/BusiestLevel.h).
// The time per iteration is one frame; bench/run divides it by the 16.7 ms of a 60 Hz frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "bench/support/BusiestLevel.h"
#include "game/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

constexpr double kFrameBudgetNs = 1e9 / 60.0;
constexpr int kFrames = 600;  // ten seconds of the fight per run

void BM_LevelFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    game::registerAll();
    const auto dataDir = std::filesystem::temp_directory_path() / ("velstrand-level-bench-" + std::to_string(::getpid()));
    {
        engine::WorldOptions o;
        o.dataDir = dataDir;
        engine::World world(o);
        game::addServices(world);
        const bench_support::LevelChoice choice = bench_support::heaviestLevel(world);
        if (choice.level == 0) {
            state.SkipWithError("MainScene has no GameManager level table");
            return;
        }
        const int live = bench_support::startBusiestMoment(world, choice.level);
        double totalNs = 0.0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            world.tick(1.f / 60.f);
            totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        }
        const double frameNs = totalNs / static_cast<double>(state.iterations());
        state.counters["level"] = choice.level;
        state.counters["enemies"] = live;
        state.counters["objects"] = static_cast<double>(world.objectCount());
        state.counters["share_of_16.7ms"] = frameNs / kFrameBudgetNs;
        state.SetLabel(choice.describe);
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_LevelFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
