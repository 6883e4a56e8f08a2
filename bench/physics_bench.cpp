// Our ray cast against Bullet's own, on the same world and the same rays.
//
// BM_RaycastEngine goes through PhysicsWorld::raycast (layer mask, hit record with collider and
// transform); BM_RaycastBullet calls btCollisionWorld::rayTest with Bullet's ClosestRayResultCallback
// on the very same btDiscreteDynamicsWorld. The ratio engine / bullet is printed at the end and is
// also a counter of BM_RaycastRatio, which alternates both in one loop. Target: at most 1.15.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/PairedTiming.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace engine;
using namespace engine::physics;

constexpr int kColliders = 500;
constexpr int kRays = 1024;
constexpr float kRayLength = 200.f;

struct Ray {
    Vec3 origin, direction;
};

struct Scene {
    std::unique_ptr<World> world;
    physics::PhysicsWorld* physics = nullptr;
    std::vector<Ray> rays;
    int hits = 0;  // how many of the rays hit something, to show the scene is not empty

    Scene() {
        setLogToStderr(false);
        const auto dir = std::filesystem::temp_directory_path() / "velstrand-physics-bench";
        std::filesystem::create_directories(dir / "assets");
        WorldOptions options;
        options.assetsDir = dir / "assets";
        options.dataDir = dir / "data";
        world = std::make_unique<World>(options);
        physics = &world->addService(std::make_unique<physics::PhysicsWorld>());

        std::mt19937 rng(42);
        std::uniform_real_distribution<float> x(-100.f, 100.f), y(0.f, 20.f), size(0.5f, 4.f);
        for (int i = 0; i < kColliders; ++i) {
            SceneObject* o = world->createObject("Thing");
            o->transform().setPosition({x(rng), y(rng), x(rng)});
            o->transform().setRotation(euler(0.f, x(rng) * 1.8f, 0.f));
            o->setLayer(i % 4);
            switch (i % 3) {
                case 0: o->addComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)}; break;
                case 1: o->addComponent<SphereCollider>()->radius = size(rng) * 0.5f; break;
                default: {
                    auto* c = o->addComponent<CapsuleCollider>();
                    c->radius = size(rng) * 0.25f;
                    c->height = size(rng) * 1.5f;
                }
            }
        }
        world->tick(world->time().fixedDeltaTime);  // shapes and poses settle in the first step

        for (int i = 0; i < kRays; ++i) {
            const Vec3 origin{x(rng), y(rng), x(rng)};
            const Vec3 target{x(rng), y(rng), x(rng)};
            rays.push_back({origin, normalizedOrZero(target - origin)});
            hits += physics->raycast(origin, rays.back().direction, kRayLength) ? 1 : 0;
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

double g_engineNs = 0.0, g_bulletNs = 0.0;

void printRatio() {
    if (g_engineNs > 0.0 && g_bulletNs > 0.0) {
        std::printf("RaycastEngine / RaycastBullet = %.3f (target <= 1.15), %d of %d rays hit among %d colliders\n",
                    g_engineNs / g_bulletNs, scene().hits, kRays, kColliders);
    }
}
const int g_registered = std::atexit(printRatio);

bool engineRay(const Scene& s, const Ray& r, RaycastHit& hit) {
    return s.physics->raycast(r.origin, r.direction, hit, kRayLength, physics::kAllLayers);
}

bool bulletRay(const Scene& s, const Ray& r) {
    const btVector3 from = physics::toBt(r.origin);
    const btVector3 to = physics::toBt(r.origin + r.direction * kRayLength);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    s.physics->impl().world.rayTest(from, to, cb);
    return cb.hasHit();
}

template <class Fn>
double timed(benchmark::State& state, Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t n = 0;
    for (auto _ : state) {
        fn(n++ % kRays);
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return n ? elapsed.count() / static_cast<double>(n) : 0.0;
}

void BM_RaycastEngine(benchmark::State& state) {
    const Scene& s = scene();
    RaycastHit hit;
    g_engineNs = timed(state, [&](std::size_t i) { benchmark::DoNotOptimize(engineRay(s, s.rays[i], hit)); });
}
BENCHMARK(BM_RaycastEngine);

void BM_RaycastBullet(benchmark::State& state) {
    const Scene& s = scene();
    g_bulletNs = timed(state, [&](std::size_t i) { benchmark::DoNotOptimize(bulletRay(s, s.rays[i])); });
}
BENCHMARK(BM_RaycastBullet);

// Both casts per iteration, so that machine noise hits both alike.
void BM_RaycastRatio(benchmark::State& state) {
    const Scene& s = scene();
    RaycastHit hit;
    bench_support::timePaired(
        state, "bullet", [&](std::size_t i) { benchmark::DoNotOptimize(engineRay(s, s.rays[i % kRays], hit)); },
        [&](std::size_t i) { benchmark::DoNotOptimize(bulletRay(s, s.rays[i % kRays])); });
}
BENCHMARK(BM_RaycastRatio);

}  // namespace
