// Frames held against the phone budget (platform/render/FrameBudget.h): at most 150 draw calls,
// 200 000 triangles and 128 MiB of textures per frame. Each case renders offscreen at a 20:9 phone
// size (2400 x 1080) and reports the three figures of its busiest frame (`draw_calls`, `triangles`,
// `texture_MiB`), each as a share of the budget too (`*_of_budget`, 1 = the whole budget); the label
// says whether the frame fits. "HeaviestLevel" is the one the game is held to: the level of MainScene
// with the most enemies at its busiest moment (bench/support/BusiestLevel.h). A frame over the budget
// is written to stderr and the program exits with 1.
//
// "HeaviestLevelLow" is the same frame on low quality. BM_ShadowsOnOff and BM_LitVsLambert draw the
// heaviest level's frame two ways in one run and report the `ratio`: shadows on over off, and the
// lit renderer over the Lambert shading it replaced.
//
// The other scene cases run the game's scenes as they stand in assets/ (a scene not there is
// skipped), a few seconds in so that their motion and effects are under way; "BusyLevel" is a
// level-sized crowd built in code: many enemies of several parts and materials, props, textured
// ground, effects and a HUD.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/support/BenchWindow.h"
#include "bench/support/BusiestLevel.h"
#include "game/register/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/data/MeshData.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/FrameBudget.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace engine;

constexpr int kWidth = 2400, kHeight = 1080;
constexpr float kFrame = 1.f / 60.f;
bool g_overBudget = false;  // a frame of the heaviest level went over: the exit code says so

std::shared_ptr<engine::Texture> checker(int size, std::uint8_t shade) {
    auto t = std::make_shared<engine::Texture>();
    t->width = t->height = size;
    t->rgba.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const auto v = static_cast<std::uint8_t>(((x / 32 + y / 32) % 2) ? shade : shade / 2);
            std::uint8_t* p = &t->rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = v;
            p[1] = static_cast<std::uint8_t>(v / 2 + 60);
            p[2] = static_cast<std::uint8_t>(255 - v);
            p[3] = 255;
        }
    }
    return t;
}

void buildBusyLevel(World& world) {
    SceneObject* cam = world.createObject("Main Camera");
    cam->transform().setPosition({0, 18, -40});
    cam->transform().setEulerAngles({25, 0, 0});
    cam->addComponent<render::Camera>()->clearFlags = render::ClearFlags::Sky;
    world.createObject("Sun")->transform().setEulerAngles({50, 30, 0});
    world.find("Sun")->addComponent<render::Light>();
    world.createObject("Environment")->addComponent<render::Environment>()->fog = true;

    // Skins and terrain: eight 1024 x 1024 textures, as a level with its skins and ground would hold.
    std::vector<std::shared_ptr<render::Material>> materials;
    for (int m = 0; m < 8; ++m) {
        auto mat = std::make_shared<render::Material>();
        mat->setMainTexture(checker(1024, static_cast<std::uint8_t>(120 + m * 15)));
        materials.push_back(mat);
    }
    for (int m = 0; m < 8; ++m) {
        auto mat = std::make_shared<render::Material>();
        mat->color = {0.3f + 0.08f * m, 0.7f - 0.06f * m, 0.4f, 1.f};
        materials.push_back(mat);
    }
    SceneObject* ground = world.createObject("Ground");
    ground->transform().setLocalScale({20, 1, 20});
    ground->transform().setPosition({0, 0, 40});
    auto* groundRenderer = ground->addComponent<render::MeshRenderer>();
    groundRenderer->setPrimitive(PrimitiveType::Plane);
    groundRenderer->setMaterial(materials[0]);

    // 60 enemies of six parts each (body, head, two arms, two legs), spread over the view.
    for (int e = 0; e < 60; ++e) {
        SceneObject* enemy = world.createObject(fmt::format("Enemy{}", e));
        enemy->transform().setPosition(
            {static_cast<float>(e % 10 - 5) * 6.f, 0.f, 10.f + static_cast<float>(e / 10) * 12.f});
        const Vec3 parts[] = {{0, 1.2f, 0},    {0, 2.2f, 0},     {-0.7f, 1.3f, 0},
                              {0.7f, 1.3f, 0}, {-0.3f, 0.4f, 0}, {0.3f, 0.4f, 0}};
        for (int p = 0; p < 6; ++p) {
            SceneObject* part = world.createObject("Part", enemy);
            part->transform().setLocalPosition(parts[p]);
            part->transform().setLocalScale(p == 1 ? Vec3{0.6f} : Vec3{0.4f, 0.8f, 0.4f});
            auto* r = part->addComponent<render::MeshRenderer>();
            r->setPrimitive(p == 1 ? PrimitiveType::Sphere : PrimitiveType::Cube);
            r->setMaterial(materials[static_cast<std::size_t>(1 + (e + p) % 15)]);
        }
    }
    // Props: rocks, barrels and crates.
    for (int i = 0; i < 300; ++i) {
        SceneObject* prop = world.createObject("Prop");
        prop->transform().setPosition({static_cast<float>(i % 30 - 15) * 4.f, 0.5f, static_cast<float>(i / 30) * 9.f});
        auto* r = prop->addComponent<render::MeshRenderer>();
        r->setPrimitive(static_cast<PrimitiveType>(i % 4));
        r->setMaterial(materials[static_cast<std::size_t>(i % 16)]);
    }
    // Fire, smoke and tracers.
    for (int i = 0; i < 12; ++i) {
        SceneObject* fx = world.createObject("Effect");
        fx->transform().setPosition({static_cast<float>(i - 6) * 5.f, 1.f, 20.f + static_cast<float>(i % 3) * 10.f});
        auto* p = fx->addComponent<render::ParticleEmitter>();
        p->rate = 120.f;
        p->maxParticles = 200;
        p->lifetime = 1.5f;
        p->additive = i % 2 == 0;
    }
    // The HUD: bars, buttons, a minimap frame and their labels.
    SceneObject* canvas = world.createObject("HUD");
    canvas->addComponent<ui::Canvas>();
    canvas->addComponent<ui::RectTransform>();
    for (int i = 0; i < 30; ++i) {
        SceneObject* w = world.createObject("Widget", canvas);
        auto* rt = w->addComponent<ui::RectTransform>();
        rt->anchorMin =
            rt->anchorMax = {static_cast<float>(i % 6) / 6.f + 0.08f, static_cast<float>(i / 6) / 5.f + 0.1f};
        rt->sizeDelta = {140, 48};
        w->addComponent<ui::Image>()->color = {0.1f, 0.2f, 0.3f, 0.8f};
        if (i % 3 == 0) {
            SceneObject* label = world.createObject("Label", w);
            auto* lr = label->addComponent<ui::RectTransform>();
            lr->anchorMin = {0, 0};
            lr->anchorMax = {1, 1};
            auto* text = label->addComponent<ui::Text>();
            text->text = fmt::format("Targets {}", i);
            text->fontSize = 24;
        }
    }
}

void renderBudget(benchmark::State& state, const std::string& scene, render::QualityLevel level) {
    auto window = bench_support::openBenchWindow(state, 640, 288);
    if (!window) return;
    Screen::setSize(kWidth, kHeight);
    const auto dataDir = std::filesystem::temp_directory_path() / "velstrand-budget-bench";
    std::filesystem::create_directories(dataDir);
    {
        WorldOptions options;
        options.dataDir = dataDir;
        World world(options);
        game::addServices(world);
        render::RendererOptions ro;
        ro.present = false;
        auto& renderer = world.addService(std::make_unique<render::Renderer>(ro));
        renderer.setQuality(render::RenderQuality::forLevel(level));
        bool ready = true;
        std::string what = scene;
        if (scene == "BusyLevel") {
            buildBusyLevel(world);
        } else if (scene == "HeaviestLevel") {
            const bench_support::LevelChoice choice = bench_support::heaviestLevel(world);
            if (choice.level == 0) {
                state.SkipWithError("MainScene has no GameManager level table");
                ready = false;
            } else {
                // Its busiest moment, less the three seconds every case plays below.
                bench_support::startBusiestMoment(world, choice.level, 0);
                what = choice.describe;
            }
        } else if (world.sceneExists(scene)) {
            world.loadSceneNow(scene);
        } else {
            state.SkipWithError(fmt::format("no scene {} in assets/scenes", scene).c_str());
            ready = false;
        }
        if (ready) {
            for (int i = 0; i < 180; ++i) world.tick(kFrame);  // three seconds in: effects and motion under way
            renderer.waitForGpu();
            for (auto _ : state) {
                world.tick(kFrame);
                renderer.waitForGpu();
            }
            using render::FrameBudget;
            const auto& peak = renderer.peakStats();
            const double textureMiB = FrameBudget::textureMiB(peak);
            state.counters["draw_calls"] = peak.drawCalls;
            state.counters["triangles"] = static_cast<double>(peak.triangles);
            state.counters["texture_MiB"] = textureMiB;
            // Where the draws go (each the largest over the frames, so they need not add up).
            state.counters["mesh_draws"] = peak.meshDrawCalls;
            state.counters["shadow_draws"] = peak.shadowDrawCalls;
            state.counters["pass_draws"] = peak.passDrawCalls;
            state.counters["particle_draws"] = peak.particleDrawCalls;
            state.counters["ui_draws"] = peak.uiDrawCalls;
            state.counters["draw_calls_of_budget"] = static_cast<double>(peak.drawCalls) / FrameBudget::kDrawCalls;
            state.counters["triangles_of_budget"] =
                static_cast<double>(peak.triangles) / static_cast<double>(FrameBudget::kTriangles);
            state.counters["texture_of_budget"] = textureMiB / FrameBudget::kTextureMiB;
            const std::string over = FrameBudget::over(peak);
            const char* quality = level == render::QualityLevel::Low      ? "low"
                                  : level == render::QualityLevel::Medium ? "medium"
                                                                          : "high";
            state.SetLabel(fmt::format("{}, {} quality: {}", what, quality,
                                       over.empty() ? "within the phone budget" : "OVER the phone budget: " + over));
            if (!over.empty() && scene == "HeaviestLevel" && !g_overBudget) {  // said once, not per run
                g_overBudget = true;
                fmt::print(stderr,
                           "frame_budget_bench: {} on {} quality is OVER the phone budget ({}): {} draw calls (<= {}), "
                           "{} triangles (<= {}), {:.1f} MiB of textures (<= {:.0f})\n",
                           what, quality, over, peak.drawCalls, FrameBudget::kDrawCalls, peak.triangles,
                           FrameBudget::kTriangles, textureMiB, FrameBudget::kTextureMiB);
            }
        }
        renderer.releaseGpu();
    }
    std::filesystem::remove_all(dataDir);
    Screen::setSize(1280, 720);
}

// The heaviest level's busiest frame drawn two ways in the same loop, each timed on its own with
// the GPU finished (on Mesa's CPU rasteriser that is the whole cost of the frame): `ours` against
// `baseline`, the order flipping every iteration. The world moves on one frame between iterations,
// outside the timing, and both draw that same frame. Sets `ours_ms`, `baseline_ms` and `ratio`.
template <class Setup>
void pairedHeaviestFrame(benchmark::State& state, Setup&& setup) {
    auto window = bench_support::openBenchWindow(state, 640, 288);
    if (!window) return;
    Screen::setSize(kWidth, kHeight);
    const auto dataDir = std::filesystem::temp_directory_path() / "velstrand-paired-frame-bench";
    std::filesystem::create_directories(dataDir);
    {
        WorldOptions options;
        options.dataDir = dataDir;
        World world(options);
        game::addServices(world);
        const bench_support::LevelChoice choice = bench_support::heaviestLevel(world);
        if (choice.level == 0) {
            state.SkipWithError("MainScene has no GameManager level table");
        } else {
            bench_support::startBusiestMoment(world, choice.level, 0);
            for (int i = 0; i < 180; ++i) world.tick(kFrame);
            auto [ours, baseline] = setup();
            auto timed = [&](render::Renderer& r) {
                const auto t0 = std::chrono::steady_clock::now();
                r.render(world);
                r.waitForGpu();
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            };
            timed(*ours);
            timed(*baseline);
            double oursMs = 0.0, baselineMs = 0.0;
            std::size_t n = 0;
            for (auto _ : state) {
                state.PauseTiming();
                world.tick(kFrame);
                state.ResumeTiming();
                if (n++ % 2 == 0) {
                    oursMs += timed(*ours);
                    baselineMs += timed(*baseline);
                } else {
                    baselineMs += timed(*baseline);
                    oursMs += timed(*ours);
                }
            }
            if (n > 0) {
                state.counters["ours_ms"] = oursMs / static_cast<double>(n);
                state.counters["baseline_ms"] = baselineMs / static_cast<double>(n);
                state.counters["ratio"] = baselineMs > 0.0 ? oursMs / baselineMs : 0.0;
            }
            state.SetLabel(choice.describe);
            ours->releaseGpu();
            baseline->releaseGpu();
        }
    }
    std::filesystem::remove_all(dataDir);
    Screen::setSize(1280, 720);
}

// Shadows on against off: one renderer at high quality, switched between the two.
void BM_ShadowsOnOff(benchmark::State& state) {
    std::unique_ptr<render::Renderer> withShadows, without;
    pairedHeaviestFrame(state, [&] {
        render::RendererOptions ro;
        ro.present = false;
        withShadows = std::make_unique<render::Renderer>(ro);
        without = std::make_unique<render::Renderer>(ro);
        render::RenderQuality q = render::RenderQuality::forLevel(render::QualityLevel::High);
        withShadows->setQuality(q);
        q.shadows = false;
        without->setQuality(q);
        return std::pair<render::Renderer*, render::Renderer*>{withShadows.get(), without.get()};
    });
}

// The lit renderer at high quality against the flat Lambert shading it replaced (same samples and
// resolution, no shadows or bloom).
void BM_LitVsLambert(benchmark::State& state) {
    std::unique_ptr<render::Renderer> lit, lambert;
    pairedHeaviestFrame(state, [&] {
        render::RendererOptions ro;
        ro.present = false;
        lit = std::make_unique<render::Renderer>(ro);
        lit->setQuality(render::RenderQuality::forLevel(render::QualityLevel::High));
        ro.lambert = true;
        lambert = std::make_unique<render::Renderer>(ro);
        return std::pair<render::Renderer*, render::Renderer*>{lit.get(), lambert.get()};
    });
}

}  // namespace

BENCHMARK_CAPTURE(renderBudget, HeaviestLevel, std::string("HeaviestLevel"), render::QualityLevel::High)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderBudget, HeaviestLevelLow, std::string("HeaviestLevel"), render::QualityLevel::Low)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderBudget, MainScene, std::string("MainScene"), render::QualityLevel::High)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderBudget, PhysicsDemo, std::string("PhysicsDemo"), render::QualityLevel::High)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderBudget, RenderDemo, std::string("RenderDemo"), render::QualityLevel::High)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderBudget, BusyLevel, std::string("BusyLevel"), render::QualityLevel::High)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowsOnOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LitVsLambert)->Unit(benchmark::kMillisecond);

// Our own main, so that a heaviest-level frame over the phone budget fails the run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_overBudget ? 1 : 0;
}
