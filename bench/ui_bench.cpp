// Per-frame cost of the UI: layout, pointer routing and the draw list for a HUD-sized canvas,
// against the same world's frame without any UI.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "game/register/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace {

using engine::Vec2;
namespace ui = engine::ui;

struct UiWorld {
    std::unique_ptr<engine::World> world;
    engine::input::Input* input = nullptr;
    ui::UiSystem* ui = nullptr;
};

UiWorld makeWorld() {
    engine::setLogToStderr(false);
    game::registerAll();
    engine::Screen::setSize(1280, 720);
    engine::WorldOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / ("velstrand-bench-ui-" + std::to_string(::getpid()));
    UiWorld w;
    w.world = std::make_unique<engine::World>(o);
    w.input = &w.world->addService(std::make_unique<engine::input::Input>());
    w.ui = &w.world->addService(std::make_unique<ui::UiSystem>(*w.world));
    return w;
}

ui::RectTransform* rect(engine::World& world, const std::string& name, engine::SceneObject* parent, Vec2 position,
                        Vec2 size) {
    auto* rt = world.createObject(name, parent)->addComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = Vec2{0.f, 0.f};
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// A HUD-like mix in a grid: labelled buttons, radial gauges, texts and sliders, `count` widgets in all.
void buildHud(engine::World& world, int count) {
    engine::SceneObject* canvas = world.createObject("Canvas");
    canvas->addComponent<ui::Canvas>();
    for (int i = 0; i < count; ++i) {
        const Vec2 at{40.f + static_cast<float>(i % 20) * 62.f, 30.f + static_cast<float>(i / 20) * 68.f};
        const std::string name = "W" + std::to_string(i);
        switch (i % 4) {
            case 0: {
                auto* b = rect(world, name, canvas, at, {56.f, 30.f});
                b->object().addComponent<ui::Image>();
                b->object().addComponent<ui::Button>();
                auto* label = world.createObject("Label", &b->object())->addComponent<ui::RectTransform>();
                label->anchorMin = Vec2{0.f};
                label->anchorMax = Vec2{1.f};
                label->sizeDelta = Vec2{0.f};
                auto* t = label->object().addComponent<ui::Text>();
                t->text = "Go " + std::to_string(i);
                t->alignment = ui::TextAnchor::MiddleCenter;
                break;
            }
            case 1: {
                auto* img = rect(world, name, canvas, at, {40.f, 40.f})->object().addComponent<ui::Image>();
                img->imageType = ui::ImageType::Filled;
                img->fillMethod = ui::FillMethod::Radial360;
                img->setFillAmount(0.6f);
                break;
            }
            case 2: {
                auto* t = rect(world, name, canvas, at, {60.f, 40.f})->object().addComponent<ui::Text>();
                t->text = "Targets left: " + std::to_string(i);
                t->fontSize = 12;
                break;
            }
            default: {
                auto* s = rect(world, name, canvas, at, {56.f, 12.f});
                s->object().addComponent<ui::Image>();
                auto* slider = s->object().addComponent<ui::Slider>();
                auto* fill = rect(world, "Fill", &s->object(), {0.f, 0.f}, {0.f, 0.f});
                fill->object().addComponent<ui::Image>();
                slider->fillRect = fill;
                slider->setValue(0.4f);
                break;
            }
        }
    }
}

// One whole frame with the UI: a finger held on the screen (routing and drag every frame), the
// world's tick (the UI's pointer pass runs in it) and the draw list the renderer would fetch.
void BM_UIFrame(benchmark::State& state) {
    UiWorld w = makeWorld();
    buildHud(*w.world, static_cast<int>(state.range(0)));
    ui::UiDrawList list;
    w.input->scriptPointer(100, {300.f, 200.f}, true);
    for (int i = 0; i < 3; ++i) {  // atlases baked, buffers grown
        w.world->tick(1.f / 60.f);
        list.clear();
        w.ui->buildDrawList(list);
    }
    for (auto _ : state) {
        w.world->tick(1.f / 60.f);
        list.clear();
        w.ui->buildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.counters["elements"] = static_cast<double>(w.ui->elementCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UIFrame)->Arg(200);

// Layout and hit-testing alone: what a headless run pays per pointer.
void BM_UILayoutAndHitTest(benchmark::State& state) {
    UiWorld w = makeWorld();
    buildHud(*w.world, static_cast<int>(state.range(0)));
    w.world->tick(1.f / 60.f);
    for (auto _ : state) benchmark::DoNotOptimize(w.ui->hitTest({300.f, 200.f}).graphic);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UILayoutAndHitTest)->Arg(200);

// The baseline: the same world's frame with the same services and no canvas.
void BM_FrameWithoutUI(benchmark::State& state) {
    UiWorld w = makeWorld();
    w.input->scriptPointer(100, {300.f, 200.f}, true);
    w.world->tick(1.f / 60.f);
    for (auto _ : state) w.world->tick(1.f / 60.f);
}
BENCHMARK(BM_FrameWithoutUI);

}  // namespace
