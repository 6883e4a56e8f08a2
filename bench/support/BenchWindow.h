#pragma once

#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "game/register/RegisterAll.h"
#include "platform/core/Log.h"
#include "platform/render/Window.h"

namespace bench_support {

/// The hidden window the rendering benchmarks draw into, with the game's types registered: the
/// offscreen driver when there is no display, no vsync. Null (the benchmark marked as skipped with the
/// reason) when no GL context can be had.
inline std::unique_ptr<engine::render::Window> openBenchWindow(benchmark::State& state, int width, int height) {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::setLogToStderr(false);
    game::registerAll();
    engine::render::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = true;
    wo.vsync = false;
    auto window = engine::render::Window::open(wo);
    if (!window) state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen on Mesa)");
    return window;
}

}  // namespace bench_support
