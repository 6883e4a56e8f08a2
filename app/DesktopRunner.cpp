#include "app/DesktopRunner.h"

#include "app/PlayScript.h"

#include <chrono>
#include <memory>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

void forwardToInput(void* context, const void* event) {
    if (context) static_cast<engine::input::Input*>(context)->handleEvent(event);
}

void pauseAudio(engine::World& world, bool paused) {
    if (auto* audio = world.service<engine::audio::Audio>()) audio->setPaused(paused);
}

}  // namespace

int runDesktop(engine::World& world, const DesktopOptions& options) {
    engine::render::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.vsync = options.vsync;
    std::unique_ptr<engine::render::Window> window = engine::render::Window::open(wo);
    if (!window) return 1;
    engine::logf("Window: OpenGL {}", window->glDescription());
    engine::Screen::setSize(window->drawableWidth(), window->drawableHeight());

    engine::render::Renderer* renderer = nullptr;
    try {
        engine::render::RendererOptions ro;
        ro.msaaSamples = options.msaaSamples;
        renderer = &world.addService(std::make_unique<engine::render::Renderer>(ro));
    } catch (const engine::LoadError& e) {
        engine::logf("Renderer: {}", e.what());
        return 1;
    }

    auto* input = world.service<engine::input::Input>();
    const bool wantShot = !options.screenshotFile.empty();
    const double shotAt = options.screenshotAt > 0 ? options.screenshotAt : 0.0;
    int exitCode = 0;
    Clock::time_point last = Clock::now();

    for (;;) {
        const Clock::time_point frameStart = Clock::now();
        const engine::render::Window::Events events = window->poll(&forwardToInput, input);
        if (events.quit) break;
        if (events.focusLost) pauseAudio(world, true);
        if (events.focusGained) {
            pauseAudio(world, false);
            last = Clock::now();  // the unfocused time is not game time
        }
        // Without focus the world stands still; a pending screenshot still runs to completion.
        if (!window->focused() && !wantShot) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }

        engine::Screen::setSize(window->drawableWidth(), window->drawableHeight());
        const Clock::time_point now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (options.script) {
            try {
                options.script->applyDue(world, world.time().realtimeSinceStartup);
            } catch (const engine::LoadError& e) {
                engine::log(e.what());
                exitCode = 1;
                break;
            }
        }
        world.tick(dt);
        window->swap();

        if (!world.lastLoadError().empty()) {
            engine::log(world.lastLoadError());
            exitCode = 1;
            break;
        }
        const double elapsed = world.time().realtimeSinceStartup;
        if (wantShot && elapsed >= shotAt) {
            if (!renderer->saveScreenshot(options.screenshotFile)) exitCode = 1;
            break;
        }
        if (options.maxSeconds > 0 && elapsed >= options.maxSeconds) break;

        const int fps = world.time().targetFrameRate;
        if (fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    }
    // The world outlives the window; its renderer must let go of GL before the context goes.
    renderer->releaseGpu();
    return exitCode;
}

}  // namespace app
