// BM_LevelFrame: one whole simulation frame of the game's heaviest level at its busiest moment,
// headless (no rendering), on the thread that runs the game: input, the physics steps with their
// reports, the navigation crowd, every component's update, the routines and animation. The level is
// the one of MainScene's level table with the most enemies, brought to the moment where every
// activator and spawner has fired and every enemy chases the player (bench/support/BusiestLevel.h).
// The time per iteration is one frame; bench/run divides it by the 16.7 ms of a 60 Hz frame.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "bench/support/BusiestLevel.h"
#include "game/register/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace {

constexpr double kFrameBudgetNs = 1e9 / 60.0;
constexpr int kFrames = 600;  // ten seconds of the fight per run

void BM_LevelFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    game::registerAll();
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("velstrand-level-bench-" + std::to_string(::getpid()));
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

namespace {

double threadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The heaviest level's frame with the crowd's coarse avoidance for agents far from the view against
// the same level with every agent on the careful sampling (as before the coarse one existed), in one
// run: the level is played to its busiest moment and timed for ten seconds in processor time, once
// with each setting, one world after the other (the game's single instances allow one at a time).
// `ratio` is the frame with the coarse setting over the frame without it.
void BM_LevelFrameFarAvoidance(benchmark::State& state) {
    engine::setLogToStderr(false);
    game::registerAll();
    const auto base =
        std::filesystem::temp_directory_path() / ("velstrand-avoidance-bench-" + std::to_string(::getpid()));
    struct Run {
        double frameNs = 0.0;
        int level = 0, enemies = 0, farAgents = 0;
    };
    auto play = [&](const char* name, float carefulDistance) {
        Run r;
        engine::WorldOptions o;
        o.dataDir = base / name;
        engine::World world(o);
        game::addServices(world);
        auto* nav = world.service<engine::nav::Navigation>();
        nav->setCarefulAvoidanceDistance(carefulDistance);
        r.level = bench_support::heaviestLevel(world).level;
        if (r.level == 0) return r;
        r.enemies = bench_support::startBusiestMoment(world, r.level);
        const double t0 = threadNs();
        for (int f = 0; f < kFrames; ++f) world.tick(1.f / 60.f);
        r.frameNs = (threadNs() - t0) / kFrames;
        r.farAgents = nav->coarseAvoidanceCount();
        return r;
    };
    Run coarse, careful;
    for (auto _ : state) {
        coarse = play("coarse", engine::nav::Navigation{}.carefulAvoidanceDistance());
        careful = play("careful", 0.f);
    }
    std::filesystem::remove_all(base);
    if (coarse.level == 0) {
        state.SkipWithError("MainScene has no GameManager level table");
        return;
    }
    state.counters["level"] = coarse.level;
    state.counters["enemies"] = coarse.enemies;
    state.counters["agents_far_at_end"] = coarse.farAgents;
    state.counters["share_coarse_far"] = coarse.frameNs / kFrameBudgetNs;
    state.counters["share_all_careful"] = careful.frameNs / kFrameBudgetNs;
    state.counters["ratio"] = careful.frameNs > 0.0 ? coarse.frameNs / careful.frameNs : 0.0;
}
BENCHMARK(BM_LevelFrameFarAvoidance)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// What the physics service's per-step sync of bodies with their scene objects costs in the heaviest
// level, with the tracking of what changed and without it (every body's shape and pose derived
// again, as before the tracking), in one run: the level is played to its busiest moment and then
// for ten seconds, once each way, one world after the other. After each frame the sync the next
// step would do is done at once and timed ("sync_ms_*": what the game moved in that frame), then
// once more with nothing moved in between ("still_ms_*"). `ratio` is the tracked sync over the
// untracked one; `frame_ms_*` is the rest of the frame, with the step's own sync (which, tracked,
// finds nothing left to do, and untracked derives everything once more).
void BM_SyncBodies(benchmark::State& state) {
    engine::setLogToStderr(false);
    game::registerAll();
    const auto base = std::filesystem::temp_directory_path() / ("velstrand-sync-bench-" + std::to_string(::getpid()));
    struct Run {
        double syncNs = 0.0, stillNs = 0.0, frameNs = 0.0;
        int level = 0, bodies = 0;
    };
    auto play = [&](const char* name, bool track) {
        Run r;
        engine::WorldOptions o;
        o.dataDir = base / name;
        engine::World world(o);
        game::addServices(world);
        r.level = bench_support::heaviestLevel(world).level;
        if (r.level == 0) return r;
        bench_support::startBusiestMoment(world, r.level);
        auto& physics = world.service<engine::physics::PhysicsWorld>()->impl();
        physics.trackChanges = track;
        const double start = threadNs();
        for (int f = 0; f < kFrames; ++f) {
            world.tick(1.f / 60.f);
            double t0 = threadNs();
            physics.syncBodies();
            double t1 = threadNs();
            r.syncNs += t1 - t0;
            t0 = threadNs();
            physics.syncBodies();
            t1 = threadNs();
            r.stillNs += t1 - t0;
        }
        r.frameNs = (threadNs() - start) / kFrames - r.syncNs / kFrames - r.stillNs / kFrames;
        r.syncNs /= kFrames;
        r.stillNs /= kFrames;
        r.bodies = static_cast<int>(physics.bodies.size());
        return r;
    };
    Run tracked, untracked;
    for (auto _ : state) {
        tracked = play("tracked", true);
        untracked = play("untracked", false);
    }
    std::filesystem::remove_all(base);
    if (tracked.level == 0) {
        state.SkipWithError("MainScene has no GameManager level table");
        return;
    }
    state.counters["level"] = tracked.level;
    state.counters["bodies"] = tracked.bodies;
    state.counters["sync_ms_tracked"] = tracked.syncNs / 1e6;
    state.counters["sync_ms_untracked"] = untracked.syncNs / 1e6;
    state.counters["still_ms_tracked"] = tracked.stillNs / 1e6;
    state.counters["still_ms_untracked"] = untracked.stillNs / 1e6;
    state.counters["frame_ms_tracked"] = tracked.frameNs / 1e6;
    state.counters["frame_ms_untracked"] = untracked.frameNs / 1e6;
    state.counters["ratio"] = untracked.syncNs > 0.0 ? tracked.syncNs / untracked.syncNs : 0.0;
    state.counters["still_ratio"] = untracked.stillNs > 0.0 ? tracked.stillNs / untracked.stillNs : 0.0;
}
BENCHMARK(BM_SyncBodies)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
