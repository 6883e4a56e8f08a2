// Our path query against Detour's own, on the same navigation mesh and the same end points, and
// the cost of one crowd step with many agents.
//
// BM_PathEngine goes through NavMesh::calculatePath (area filter, snapping both ends, partial
// handling, corners into a reused NavPath); BM_PathDetour makes the same Detour calls directly on
// the very same dtNavMesh with a query object of its own. The ratio engine / detour is printed at the
// end and is a counter of BM_PathRatio, which alternates both in one loop. Target: at most 1.15.
// BM_AgentsStep/200 times one fixed navigation step of 200 agents walking between far points.

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "bench/support/PairedTiming.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/MeshData.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshImpl.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/register.h"

namespace {

using engine::Vec3;
namespace nav = engine::nav;

// The benchmarks wrap their iteration number with this count, so each one cycles through the same
// end points in the same order.
constexpr int kPairs = 64;
constexpr float kHalfSize = 50.f;

// Scales and shifts a copy of the primitive cube's vertices, so size holds full edge lengths: the
// floor centred at y = -0.5 with height 1 has its top at y = 0. The indices count from this box's
// own first vertex.
void addBox(nav::NavGeometry& g, const Vec3& centre, const Vec3& size) {
    const engine::MeshData cube = engine::makePrimitive(engine::PrimitiveType::Cube);
    std::vector<Vec3> vertices;
    for (const Vec3& p : cube.positions) vertices.push_back(centre + p * size);
    g.append(vertices, std::vector<int>(cube.indices.begin(), cube.indices.end()));
}

/// A 100 x 100 m floor with a grid of pillars and a few long walls, so that paths bend.
nav::NavGeometry arena() {
    nav::NavGeometry g;
    addBox(g, {0.f, -0.5f, 0.f}, {2.f * kHalfSize, 1.f, 2.f * kHalfSize});
    // Gives 81 pillars with centres from -35 to 45 on both axes, each standing on the floor from y
    // = 0 to 3.
    for (int x = -4; x <= 4; ++x) {
        for (int z = -4; z <= 4; ++z) addBox(g, {x * 10.f + 5.f, 1.5f, z * 10.f + 5.f}, {2.f, 3.f, 2.f});
    }
    // The walls run between the pillar rows. The first spans z -30 to 30 and meets the third at z
    // = -30; the second starts at z = -20, which leaves a gap between it and the third.
    addBox(g, {-20.f, 1.5f, 0.f}, {1.f, 3.f, 60.f});
    addBox(g, {20.f, 1.5f, 10.f}, {1.f, 3.f, 60.f});
    addBox(g, {0.f, 1.5f, -30.f}, {50.f, 3.f, 1.f});
    return g;
}

// The world, mesh and end points shared by every benchmark here. The order of setup matters: the
// geometry must be in place before points can be sampled, and the mesh must exist before rawQuery
// is bound to it.
struct Scene {
    std::unique_ptr<engine::World> world;
    nav::Navigation* navigation = nullptr;
    std::vector<std::pair<Vec3, Vec3>> pairs;
    dtNavMeshQuery* rawQuery = nullptr;

    Scene() {
        engine::setLogToStderr(false);
        nav::registerNav();
        engine::WorldOptions o;
        o.dataDir = std::filesystem::temp_directory_path() / "velstrand-nav-bench";
        world = std::make_unique<engine::World>(o);
        navigation = &world->addService(std::make_unique<nav::Navigation>());
        navigation->useGeometry(*world, arena());
        // A fixed seed keeps the pairs the same from run to run, so timings stay comparable.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(-kHalfSize + 2.f, kHalfSize - 2.f);
        // Draws until enough pairs are accepted. Both points must snap to the mesh and lie at
        // least 40 m apart: (-30, 0, 0) and (0, 0, 20) are about 36 m apart and are dropped. A
        // changed arena() must still offer such pairs, or the loop does not end.
        while (pairs.size() < kPairs) {
            nav::NavHit a, b;
            if (!navigation->mesh().samplePosition({coord(rng), 0.f, coord(rng)}, 3.f, -1, a)) continue;
            if (!navigation->mesh().samplePosition({coord(rng), 0.f, coord(rng)}, 3.f, -1, b)) continue;
            if (glm::distance(a.position, b.position) < 40.f) continue;
            pairs.emplace_back(a.position, b.position);
        }
        // Has the node limit nav::kMaxSearchNodes and borrows the mesh, which stays owned by the
        // navigation side.
        rawQuery = dtAllocNavMeshQuery();
        rawQuery->init(navigation->mesh().impl().mesh, nav::kMaxSearchNodes);
    }
    // The body runs before the members are destroyed, so the query is freed while the world is
    // still there.
    ~Scene() { dtFreeNavMeshQuery(rawQuery); }
};

// Built on the first call, which each benchmark makes before its timed loop, so setup is not
// measured.
Scene& scene() {
    static Scene s;
    return s;
}

struct RawBuffers {
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(nav::kMaxPathPolygons);
    std::vector<float> corners = std::vector<float>(nav::kMaxPathCorners * 3);
    std::vector<unsigned char> flags = std::vector<unsigned char>(nav::kMaxPathCorners);
    std::vector<dtPolyRef> refs = std::vector<dtPolyRef>(nav::kMaxPathCorners);
};

nav::NavPathStatus enginePath(const Scene& s, const std::pair<Vec3, Vec3>& p, nav::NavPath& path) {
    return s.navigation->mesh().calculatePath(p.first, p.second, nav::kAllAreas, path);
}

// Returns the number of corners, or 0 when an end finds no polygon nearby or the search yields
// none. Building the filter is part of the measured cost.
int detourPath(const Scene& s, const std::pair<Vec3, Vec3>& p, RawBuffers& b) {
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    const float* extents = &nav::kPathSnapHalfExtents.x;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    s.rawQuery->findNearestPoly(&p.first.x, extents, &filter, &startRef, start);
    s.rawQuery->findNearestPoly(&p.second.x, extents, &filter, &endRef, end);
    if (!startRef || !endRef) return 0;
    int count = 0;
    s.rawQuery->findPath(startRef, endRef, start, end, &filter, b.polys.data(), &count, nav::kMaxPathPolygons);
    if (count == 0) return 0;
    // A partial path ends on another polygon than endRef. The end point then moves to the closest
    // point on the last polygon reached, so the corners stop where the corridor does.
    if (b.polys[static_cast<std::size_t>(count - 1)] != endRef) {
        float clamped[3];
        s.rawQuery->closestPointOnPoly(b.polys[static_cast<std::size_t>(count - 1)], end, clamped, nullptr);
        end[0] = clamped[0];
        end[1] = clamped[1];
        end[2] = clamped[2];
    }
    int corners = 0;
    s.rawQuery->findStraightPath(start, end, b.polys.data(), count, b.corners.data(), b.flags.data(), b.refs.data(),
                                 &corners, nav::kMaxPathCorners);
    return corners;
}

// Zero means that benchmark has not run. The library may call a benchmark several times while it
// settles the iteration count; the last call's value remains.
double g_engineNs = 0.0;
double g_detourNs = 0.0;

// Prints from a static destructor, after main has returned, and only if both benchmarks ran, so a
// filter that picks one prints nothing.
struct PrintRatio {
    ~PrintRatio() {
        if (g_engineNs > 0.0 && g_detourNs > 0.0) {
            std::printf("PathEngine / PathDetour = %.3f (target <= 1.15) over %d end point pairs\n",
                        g_engineNs / g_detourNs, kPairs);
        }
    }
} g_printRatio;

// Returns mean nanoseconds per call, or 0 with no iterations. fn receives an index already
// wrapped: the 65th call gets 0 again.
template <class Fn>
double timed(benchmark::State& state, Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t n = 0;
    for (auto _ : state) fn(n++ % kPairs);
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return n ? elapsed.count() / static_cast<double>(n) : 0.0;
}

void BM_PathEngine(benchmark::State& state) {
    const Scene& s = scene();
    nav::NavPath path;
    g_engineNs = timed(state, [&](std::size_t i) {
        benchmark::DoNotOptimize(enginePath(s, s.pairs[i], path));
        benchmark::DoNotOptimize(path.corners.data());
    });
}
BENCHMARK(BM_PathEngine);

void BM_PathDetour(benchmark::State& state) {
    const Scene& s = scene();
    RawBuffers b;
    g_detourNs = timed(state, [&](std::size_t i) { benchmark::DoNotOptimize(detourPath(s, s.pairs[i], b)); });
}
BENCHMARK(BM_PathDetour);

// Both queries per iteration, so that machine noise hits both alike.
void BM_PathRatio(benchmark::State& state) {
    const Scene& s = scene();
    nav::NavPath path;
    RawBuffers b;
    // The index is wrapped inside the lambdas here, unlike with timed().
    bench_support::timePaired(
        state, "detour", [&](std::size_t i) { benchmark::DoNotOptimize(enginePath(s, s.pairs[i % kPairs], path)); },
        [&](std::size_t i) { benchmark::DoNotOptimize(detourPath(s, s.pairs[i % kPairs], b)); });
}
BENCHMARK(BM_PathRatio);

void BM_AgentsStep(benchmark::State& state) {
    Scene& s = scene();
    const int count = static_cast<int>(state.range(0));
    std::vector<nav::NavAgent*> agents;
    std::vector<int> leg(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = s.world->createObject("Agent" + std::to_string(i));
        // Agents sharing a pair start 1.2 m apart along x: agent 130 uses pair 2 and is shifted by
        // 2.4 m.
        o->transform().setPosition(s.pairs[static_cast<std::size_t>(i % kPairs)].first +
                                   Vec3(static_cast<float>(i / kPairs) * 1.2f, 0.f, 0.f));
        auto* a = o->addComponent<nav::NavAgent>();
        a->setDestination(s.pairs[static_cast<std::size_t>(i % kPairs)].second);
        agents.push_back(a);
    }
    for (auto _ : state) {
        // Steps the navigation directly instead of ticking the world, which keeps other services
        // out of the timing. The retargeting loop below is still inside it.
        s.navigation->onPhysicsStep(*s.world, 0.02f);
        // Walk back and forth, so every agent keeps following a path.
        for (int i = 0; i < count; ++i) {
            nav::NavAgent* a = agents[static_cast<std::size_t>(i)];
            if (a->remainingDistance() > 1.f) continue;
            // Leg 0 heads for the pair's second point and leg 1 for its first; arriving within 1 m
            // flips it.
            leg[static_cast<std::size_t>(i)] ^= 1;
            const auto& p = s.pairs[static_cast<std::size_t>(i % kPairs)];
            a->setDestination(leg[static_cast<std::size_t>(i)] ? p.first : p.second);
        }
    }
    // Read before the agents are removed, while they still count.
    state.counters["agents_on_mesh"] = s.navigation->placedAgentCount();
    // The scene outlives this call, so agents left behind would add to the load of a later run.
    for (nav::NavAgent* a : agents) s.world->remove(a->object());
    s.world->tick(0.f);
}
BENCHMARK(BM_AgentsStep)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
