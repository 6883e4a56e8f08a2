// One level frame with many enemies: 100 robots from the game's template chasing and attacking the
// player on the navigation mesh, and 30 enemy cars patrolling a route (some of them engaged), with
// every service the game runs. The counters give the frame's cost and its share of a 16.7 ms frame.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <memory>

#include "game/enemies/AIController.h"
#include "game/enemies/EnemyShipAttack.h"
#include "game/register/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/character/Health.h"
#include "platform/packages/patrol/Patrol.h"
#include "platform/packages/patrol/WaypointRoute.h"

namespace {

// Builds a populated level once per benchmark call, runs it past its opening seconds, then times
// single world ticks. The level is set up in order: services, scene with player and route, then
// robots and cars made from templates and pointed at those scene objects. Timing is summed by hand
// beside the library's own, so that the mean frame can also be reported as a share of the budget.
constexpr int kRobots = 100;
constexpr int kVehicles = 30;
constexpr double kFrameBudgetNs = 1e9 / 60.0;

std::unique_ptr<engine::World> makeLevel() {
    engine::setLogToStderr(false);
    game::registerAll();
    engine::WorldOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / ("velstrand-bench-" + std::to_string(::getpid()));
    auto world = std::make_unique<engine::World>(o);
    game::addServices(*world);
    // The innermost braces make a key and value, the next an object and the outer ones an array,
    // so components holds one object.
    nlohmann::json route = {{"name", "Route"}, {"components", {{{"type", "WaypointRoute"}}}}};
    route["children"] = nlohmann::json::array();
    const float corners[4][2] = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}};
    for (const auto& c : corners) route["children"].push_back({{"name", "P"}, {"position", {c[0], 0, c[1]}}});
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200],
       "components": [{"type": "BoxCollider", "navigationStatic": true}]},
      {"name": "Player", "tag": "Player", "components": [{"type": "Health", "currentHealth": 1e9, "maxHealth": 1e9}]}
    ]})");
    // The route joins the scene before loading, because the cars look it up by name further down.
    scene["objects"].push_back(route);
    world->loadSceneFromJson(scene, "EnemiesBench");

    engine::SceneObject* player = world->find("Player");
    engine::SceneObject* robot = world->templateObject("templates/EnemyRobot");
    engine::SceneObject* car = world->templateObject("templates/EnemyCar");
    for (int i = 0; i < kRobots; ++i) {
        // Robots stand 3.6 degrees apart on a circle of radius 40; robot 25 is a quarter turn
        // round, at about x 0, z 40.
        const float angle = static_cast<float>(i) * 6.2831853f / kRobots;
        const engine::Vec3 at{std::cos(angle) * 40.f, 0.f, std::sin(angle) * 40.f};
        engine::SceneObject* r = world->instantiate(*robot, at, engine::kIdentity);
        r->getComponent<game::AIController>()->PassTransform(player->transform());
    }
    for (int i = 0; i < kVehicles; ++i) {
        const float t = static_cast<float>(i) / kVehicles;
        // Cars start 4 units apart along two opposite sides of the route, even ones at z 60 and
        // odd ones at z -60. Car 15 has t 0.5 and so starts at x 0, z -60.
        const engine::Vec3 at{-60.f + 120.f * t, 0.f, (i % 2) ? -60.f : 60.f};
        engine::SceneObject* v = world->instantiate(*car, at, engine::kIdentity);
        if (auto* patrol = v->getComponent<engine::patrol::Patrol>())
            patrol->route = world->find("Route")->getComponent<engine::patrol::WaypointRoute>();
        // Every third car gets the player as target, ten of the thirty, split evenly between the
        // two sides.
        if (i % 3 == 0) v->getComponent<game::EnemyShipAttack>()->PassTransform(player->transform());
    }
    // Let the robots run in and the first attacks and volleys happen.
    for (int f = 0; f < 300; ++f) world->tick(1.f / 60.f);
    return world;
}

void BM_EnemiesFrame(benchmark::State& state) {
    // Building the level and its 300 warm-up frames happen before the loop, so neither counts
    // towards the timing.
    auto world = makeLevel();
    double totalNs = 0.0;
    std::size_t frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world->tick(1.f / 60.f);
        totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    // Avoids dividing by zero when the loop ran no frames.
    if (frames == 0) return;
    const double frameNs = totalNs / static_cast<double>(frames);
    state.counters["frame_ns"] = frameNs;
    // A mean frame of 5,000,000 ns gives about 0.3 here.
    state.counters["share_of_16.7ms"] = frameNs / kFrameBudgetNs;
    state.counters["robots"] = kRobots;
    state.counters["vehicles"] = kVehicles;
    state.counters["objects"] = static_cast<double>(world->objectCount());
}
BENCHMARK(BM_EnemiesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
