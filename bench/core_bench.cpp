// Per-frame cost of the component runtime against the plain loop it replaces, and tag look-ups.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "bench/support/PairedTiming.h"
#include "game/register/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0.f;
    void onUpdate() override { angle += 0.5f; }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void update() = 0;
};
struct PlainSpinner : PlainBase {
    float angle = 0.f;
    void update() override { angle += 0.5f; }
};

std::unique_ptr<engine::World> makeWorld() {
    engine::setLogToStderr(false);
    game::registerAll();
    engine::WorldOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / ("velstrand-bench-" + std::to_string(::getpid()));
    return std::make_unique<engine::World>(o);
}

// One frame of a world whose components do trivial work (includes the fixed physics steps and the
// other per-frame passes of the frame order).
void BM_TickComponents(benchmark::State& state) {
    auto world = makeWorld();
    for (int i = 0; i < state.range(0); ++i) world->createObject("S")->addComponent<Spinner>();
    world->tick(1.f / 60.f);  // first frames and hook pruning
    for (auto _ : state) world->tick(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TickComponents)->Arg(10000);

// The same work as a plain loop of virtual calls over the very same component objects: what the
// runtime's frame order, flags and hook lists cost on top of the calls themselves.
void BM_PlainVirtualLoop(benchmark::State& state) {
    auto world = makeWorld();
    std::vector<engine::Component*> items;
    for (int i = 0; i < state.range(0); ++i) items.push_back(world->createObject("S")->addComponent<Spinner>());
    for (auto _ : state) {
        for (auto* p : items) p->onUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

// For reference: tiny plain objects packed by the allocator. The gap to BM_PlainVirtualLoop is the
// size of a component (its object link, type and weak-reference block), not the dispatch.
void BM_PackedVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& p : items) p->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PackedVirtualLoop)->Arg(10000);

// Both passes over the same 10000 components in one loop, so machine load hits them alike; the
// counter `ratio` is the runtime's frame against the plain loop (target: at most 1.5).
void BM_TickRatio(benchmark::State& state) {
    auto world = makeWorld();
    std::vector<engine::Component*> items;
    for (int i = 0; i < 10000; ++i) items.push_back(world->createObject("S")->addComponent<Spinner>());
    world->tick(1.f / 60.f);
    bench_support::timePaired(
        state, "plain", [&](std::size_t) { world->tick(1.f / 60.f); },
        [&](std::size_t) {
            for (auto* p : items) p->onUpdate();
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_TickRatio);

// The cost must not grow with the number of (untagged) objects in the scene, up to the most a world holds.
void BM_FindWithTag(benchmark::State& state) {
    auto world = makeWorld();
    for (int i = 0; i < state.range(0); ++i) world->createObject("Prop");
    world->createObject("Hero")->setTag("Player");
    for (auto _ : state) benchmark::DoNotOptimize(world->findWithTag("Player"));
}
BENCHMARK(BM_FindWithTag)->Arg(100)->Arg(10000)->Arg(engine::World::kMaxObjects - 1);

}  // namespace
