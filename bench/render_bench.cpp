// Whole rendered frames of many primitives, offscreen: our batched renderer against the same frame
// drawn with one draw call per part (what a renderer without batching would issue).

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/support/BenchWindow.h"
#include "game/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

using namespace engine;

constexpr int kMaterials = 8;

// A field of mixed primitives in a grid in front of the camera, all inside the view.
void buildScene(World& world, int count) {
    SceneObject* cam = world.createObject("Camera");
    cam->transform().setPosition({0, 30, -45});
    cam->transform().setEulerAngles({35, 0, 0});
    cam->addComponent<render::Camera>();
    world.createObject("Sun")->transform().setEulerAngles({50, 30, 0});
    world.find("Sun")->addComponent<render::Light>();
    world.createObject("Environment")->addComponent<render::Environment>()->fog = true;

    // Props share these objects instead of owning one each; 200 props come to 25 per material.
    std::shared_ptr<render::Material> materials[kMaterials];
    for (int m = 0; m < kMaterials; ++m) {
        materials[m] = std::make_shared<render::Material>();
        materials[m]->color = {0.3f + 0.08f * m, 0.8f - 0.07f * m, 0.5f, 1.f};
    }
    // Smallest square grid that holds `count` props: 15 per row for 200, 45 for 2000. With a count
    // of 0 the side is 0, but the loop that divides by it does not run.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = world.createObject("Prop");
        // Integer division centres the row on x = 0: a side of 15 gives columns -7 to 7, or -8.4
        // to 8.4 m. Rows run away from the camera from z = 0.
        o->transform().setPosition({(i % side - side / 2) * 1.2f, 0.f, (i / side) * 1.2f});
        // 37 and 360 share no factor, so the angles repeat only after 360 props.
        o->transform().setEulerAngles({0.f, static_cast<float>(i * 37 % 360), 0.f});
        o->transform().setLocalScale({0.6f, 0.6f, 0.6f});
        auto* r = o->addComponent<render::MeshRenderer>();
        // Five shapes against eight materials give 40 combinations, each used 5 times with 200
        // props and 50 times with 2000.
        r->setPrimitive(static_cast<PrimitiveType>(i % 5));  // every primitive but the 10 m plane
        r->setMaterial(materials[i % kMaterials]);
    }
}

void renderFrames(benchmark::State& state, bool batching) {
    auto window = bench_support::openBenchWindow(state, 1280, 720);
    // The helper has already marked the benchmark as skipped, so returning is enough.
    if (!window) return;
    Screen::setSize(1280, 720);
    const auto dataDir = std::filesystem::temp_directory_path() / "velstrand-render-bench";
    std::filesystem::create_directories(dataDir);
    {
        // The inner block destroys the renderer and the world before the data directory is removed
        // and while the window is still open.
        WorldOptions options;
        options.dataDir = dataDir;
        World world(options);
        buildScene(world, static_cast<int>(state.range(0)));
        render::RendererOptions ro;
        ro.msaaSamples = 0;
        ro.present = false;
        ro.batching = batching;
        render::Renderer renderer(ro);
        renderer.render(world);  // first frame uploads; not timed
        // Without this wait, GPU work from the upload frame could run into the first timed one.
        renderer.waitForGpu();
        for (auto _ : state) {
            renderer.render(world);
            // Waiting inside the loop makes the time cover the GPU's drawing, not just the issuing
            // of commands.
            renderer.waitForGpu();
        }
        state.counters["draw_calls"] = renderer.stats().drawCalls;
        state.counters["instances"] = renderer.stats().meshInstances;
        renderer.releaseGpu();
    }
    std::filesystem::remove_all(dataDir);
}

void BM_RenderFrame(benchmark::State& state) { renderFrames(state, true); }
void BM_RenderFrameOneDrawPerPart(benchmark::State& state) { renderFrames(state, false); }

}  // namespace

BENCHMARK(BM_RenderFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameOneDrawPerPart)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
