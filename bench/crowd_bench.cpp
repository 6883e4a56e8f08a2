// How a crowd of chasing robots scales: 100, 200 and 400 robots from the game's template, placed on
// two rings around the player and told where it is, with every service the game runs and the camera
// behind the player as in a level. One benchmark runs the three sizes side by side and reports what
// 400 cost against 100 (a linear crowd costs 4) and the share of a 16.7 ms frame that 400 take, in
// processor time of the game's thread, over their first five seconds (when the robots close in and
// every pair is new) and over the five after.
//
// BM_CrowdScaling/one_tree_every_agent_careful keeps every body in one broadphase tree, lets every
// agent near the view sample carefully however many there are and derives every body's shape and pose
// at each step (the crowd before its bound on careful agents, the detectors' tree of their own and
// the sync's tracking); .../detectors_on_default_layer also puts the
// detection spheres back on the default layer, as the templates had them before kDetectorLayer:
// each sphere then meets every robot near it.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/enemies/AIController.h"
#include "game/enemies/EnemyDetector.h"
#include "game/register/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/nav/Navigation.h"
#include "platform/packages/character/Health.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace {

constexpr double kFrameNs = 1e9 / 60.0;
constexpr int kFramesPerPhase = 300;  // five seconds at 60 Hz

struct CrowdRun {
    double firstSecondsNs = 0.0;  // mean frame over the first five seconds
    double steadyNs = 0.0;        // mean frame over the five after
    int bulletPairs = 0;          // Bullet's pair cache and manifolds at the end
    int manifolds = 0;
};

// How the crowd is set up: detectors on the default layer (as the templates once had them), and
// without this round's broadphase tree of their own and bound on careful avoidance.
struct Setup {
    bool detectorsOnDefaultLayer = false;
    bool oneBroadphaseTree = false;
    bool everyAgentCareful = false;
    bool deriveEveryBody = false;  // the physics sync without its tracking of what changed
};

CrowdRun runCrowd(int robots, Setup setup) {
    engine::setLogToStderr(false);
    game::registerAll();
    engine::WorldOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / ("velstrand-crowd-bench-" + std::to_string(::getpid()));
    CrowdRun run;
    {
        engine::World world(o);
        game::addServices(world);
        if (setup.oneBroadphaseTree) world.service<engine::physics::PhysicsWorld>()->impl().splitApartLayers = false;
        if (setup.everyAgentCareful) world.service<engine::nav::Navigation>()->setMaxCarefulAgents(-1);
        if (setup.deriveEveryBody) world.service<engine::physics::PhysicsWorld>()->impl().trackChanges = false;
        world.loadSceneFromJson(nlohmann::json::parse(R"({"objects": [
          {"name": "Ground", "position": [0, -0.5, 0], "scale": [300, 1, 300],
           "components": [{"type": "BoxCollider", "navigationStatic": true}]},
          {"name": "Player", "tag": "Player", "layer": 8, "components": [
            {"type": "Health", "currentHealth": 1e9, "maxHealth": 1e9},
            {"type": "CharacterMover", "radius": 0.5, "height": 2}]},
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -6], "components": [{"type": "Camera"}]}
        ]})"),
                                "CrowdBench");
        engine::SceneObject* player = world.find("Player");
        engine::SceneObject* robot = world.templateObject("templates/EnemyRobot");
        // Two rings, so that 400 robots stand about as far apart as in a level's thickest fight.
        for (int i = 0; i < robots; ++i) {
            const float ring = (i % 2) ? 40.f : 55.f;
            const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(robots);
            const engine::Vec3 at{std::cos(angle) * ring, 0.f, std::sin(angle) * ring};
            engine::SceneObject* r = world.instantiate(*robot, at, engine::kIdentity);
            if (setup.detectorsOnDefaultLayer) {
                std::vector<game::EnemyDetector*> detectors;
                r->getComponentsInChildren(detectors, true);
                for (game::EnemyDetector* d : detectors) d->object().setLayer(0);
            }
            r->getComponent<game::AIController>()->PassTransform(player->transform());
        }
        // Processor time of this thread, so that other work on a shared machine does not count.
        auto threadNs = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
        };
        auto timeFrames = [&](int frames) {
            const double t0 = threadNs();
            for (int f = 0; f < frames; ++f) world.tick(1.f / 60.f);
            return (threadNs() - t0) / frames;
        };
        run.firstSecondsNs = timeFrames(kFramesPerPhase);
        run.steadyNs = timeFrames(kFramesPerPhase);
        if (auto* physics = world.service<engine::physics::PhysicsWorld>()) {
            engine::physics::PhysicsWorld::Impl& bullet = physics->impl();
            run.bulletPairs = bullet.world.getPairCache()->getNumOverlappingPairs();
            run.manifolds = bullet.dispatcher.getNumManifolds();
        }
    }
    std::filesystem::remove_all(o.dataDir);
    return run;
}

void BM_CrowdScaling(benchmark::State& state, Setup setup) {
    CrowdRun r100, r200, r400;
    for (auto _ : state) {
        r100 = runCrowd(100, setup);
        r200 = runCrowd(200, setup);
        r400 = runCrowd(400, setup);
    }
    auto total = [](const CrowdRun& r) { return r.firstSecondsNs + r.steadyNs; };
    state.counters["ms_100"] = total(r100) / 2e6;
    state.counters["ms_200"] = total(r200) / 2e6;
    state.counters["ms_400"] = total(r400) / 2e6;
    state.counters["ms_400_first_seconds"] = r400.firstSecondsNs / 1e6;
    state.counters["ms_400_steady"] = r400.steadyNs / 1e6;
    state.counters["ratio_400_100"] = total(r400) / total(r100);
    state.counters["share_400_first_seconds"] = r400.firstSecondsNs / kFrameNs;
    state.counters["share_400_steady"] = r400.steadyNs / kFrameNs;
    state.counters["bullet_pairs_400"] = r400.bulletPairs;
    state.counters["manifolds_400"] = r400.manifolds;
}
// One size alone, for a profiler to see where that size's frame goes.
void BM_Crowd(benchmark::State& state) {
    CrowdRun r;
    for (auto _ : state) r = runCrowd(static_cast<int>(state.range(0)), Setup{});
    state.counters["ms_first_seconds"] = r.firstSecondsNs / 1e6;
    state.counters["ms_steady"] = r.steadyNs / 1e6;
}
BENCHMARK(BM_Crowd)->Arg(100)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_CrowdScaling, detectors_on_their_layer, Setup{})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrowdScaling, one_tree_every_agent_careful, Setup{false, true, true, true})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrowdScaling, detectors_on_default_layer, Setup{true, true, true, true})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
