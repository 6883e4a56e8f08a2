// One frame of many homing projectiles: their per-frame updates with the candidate refresh through
// the scene's tag index, against the same refresh done by a scan of every scene object.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "bench/support/PairedTiming.h"
#include "game/player/Projectile.h"
#include "game/register/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace {

constexpr int kSeekers = 300;
constexpr int kEnemies = 100;
constexpr int kScenery = 2000;  // other objects a scan would have to walk past

std::unique_ptr<engine::World> makeWorld() {
    engine::setLogToStderr(false);
    game::registerAll();
    engine::WorldOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / ("velstrand-bench-" + std::to_string(::getpid()));
    auto world = std::make_unique<engine::World>(o);
    for (int i = 0; i < kScenery; ++i) world->createObject("Prop")->transform().setPosition({i * 0.5f, 0.f, -20.f});
    for (int i = 0; i < kEnemies; ++i) {
        engine::SceneObject* e = world->createObject("Enemy");
        e->setTag("Enemy");
        e->transform().setPosition({(i % 10) * 8.f - 40.f, 0.f, 60.f + (i / 10) * 8.f});
    }
    for (int i = 0; i < kSeekers; ++i) {
        engine::SceneObject* s = world->createObject("Rocket");
        s->transform().setPosition({(i % 20) * 2.f - 20.f, 2.f + (i / 20) * 0.5f, 0.f});
        auto* p = s->addComponent<game::Projectile>();
        p->projectileType = game::ProjectileType::Seeker;
        p->lifetime = 1e9f;
        p->targetListUpdateRate = 0.f;  // the worst case: every seeker refreshes its candidates every frame
    }
    world->tick(1.f / 60.f);  // first frames
    return world;
}

void BM_SeekersFrame(benchmark::State& state) {
    auto world = makeWorld();
    std::vector<engine::SceneObject*> found;
    found.reserve(kEnemies);
    bench_support::timePaired(
        state, "scan_refresh", [&](std::size_t) { world->tick(1.f / 60.f); },
        [&](std::size_t) {
            // The refresh by a walk over every root object instead of the tag index, once per seeker.
            for (int s = 0; s < kSeekers; ++s) {
                found.clear();
                for (engine::SceneObject* o : world->roots()) {
                    if (o->activeInHierarchy() && o->compareTag("Enemy")) found.push_back(o);
                }
                benchmark::DoNotOptimize(found.data());
            }
        });
    state.counters["seekers"] = kSeekers;
    state.counters["enemies"] = kEnemies;
}
BENCHMARK(BM_SeekersFrame);

}  // namespace
