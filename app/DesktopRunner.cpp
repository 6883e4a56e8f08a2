#include "app/DesktopRunner.h"

#include <chrono>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "app/PlayScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/FrameBudget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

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

RunEnd runDesktop(engine::World& world, const DesktopOptions& options) {
    RunEnd end;
    engine::render::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.vsync = options.vsync;
    wo.gles = options.gles || world.prefs().getInt(engine::render::kGlesPrefKey) != 0;
    engine::render::Window::OpenFailure failure = engine::render::Window::OpenFailure::None;
    std::unique_ptr<engine::render::Window> window = engine::render::Window::open(wo, &failure);
    if (!window) {
        end.exitCode = failure == engine::render::Window::OpenFailure::NoDisplay ? kNoDisplayExitCode : 1;
        end.ranFrames = false;
        return end;
    }
    engine::logf("Window: {}", window->glDescription());
    if (options.fullscreen && options.sizeGiven) {
        engine::logf("Window: full screen covers the whole display; {}x{} is the window's size when full screen is left "
                     "(F11 or Alt+Enter)", options.width, options.height);
    }
    engine::Screen::setSize(window->drawableWidth(), window->drawableHeight());

    engine::render::Renderer* renderer = nullptr;
    try {
        engine::render::RendererOptions ro;
        ro.msaaSamples = options.msaaSamples;
        renderer = &world.addService(std::make_unique<engine::render::Renderer>(ro));
    } catch (const engine::LoadError& e) {
        engine::logf("Renderer: {}", e.what());
        end.exitCode = 1;
        end.ranFrames = false;
        return end;
    }

    auto* input = world.service<engine::input::Input>();
    const bool wantShot = !options.screenshotFile.empty();
    const double shotAt = options.screenshotAt > 0 ? options.screenshotAt : 0.0;
    Clock::time_point last = Clock::now();
    double playedSeconds = 0.0;  // real seconds with focus, for the report's fps
    std::int64_t playedFrames = 0;
    bool paused = false;
    // F3: frames per second and the frame's simulation and render milliseconds, averaged over half a
    // second, and the last frame's draw calls, triangles and texture memory against the phone budget.
    auto* ui = engine::ui::UiSystem::of(world);
    bool overlay = false;
    double overlaySeconds = 0.0, overlayTickMs = 0.0, overlayRenderMs = 0.0;
    int overlayFrames = 0;

    for (;;) {
        const Clock::time_point frameStart = Clock::now();
        const engine::render::Window::Events events = window->poll(&forwardToInput, input);
        if (events.quit) break;
        if (events.overlayToggled && ui) {
            overlay = !overlay;
            ui->setOverlayText(overlay ? "measuring ..." : "");
            overlaySeconds = overlayTickMs = overlayRenderMs = 0.0;
            overlayFrames = 0;
        }
        // Without focus the world stands still and is silent; a pending screenshot still runs to completion.
        const bool shouldPause = !window->focused() && !wantShot;
        if (shouldPause != paused) {
            paused = shouldPause;
            pauseAudio(world, paused);
            engine::log(paused ? "Window: focus lost; the game is paused" : "Window: focus back; the game goes on");
            last = Clock::now();  // the unfocused time is not game time
        }
        if (paused) {
            // Another window moved over this one, or a resize, leaves no stale image: draw the last state again.
            if (events.exposed || events.resized) {
                engine::Screen::setSize(window->drawableWidth(), window->drawableHeight());
                renderer->render(world);
                window->swap();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }

        engine::Screen::setSize(window->drawableWidth(), window->drawableHeight());
        const Clock::time_point now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        try {
            if (options.script) options.script->applyDue(world, world.time().realtimeSinceStartup);
        } catch (const engine::LoadError& e) {
            end.error = e.what();
            engine::log(end.error);
            end.exitCode = 1;
            break;
        }
        if (options.beforeFrame && !options.beforeFrame(world)) {
            end.stoppedBeforeFrame = true;
            break;
        }
        const Clock::time_point tickStart = Clock::now();
        world.tick(dt);
        const double tickMs = std::chrono::duration<double, std::milli>(Clock::now() - tickStart).count();
        window->swap();
        playedSeconds += dt;
        ++playedFrames;
        if (overlay && ui) {
            overlaySeconds += dt;
            overlayTickMs += tickMs;
            overlayRenderMs += renderer->stats().cpuMilliseconds;
            ++overlayFrames;
            if (overlaySeconds >= 0.5) {
                const double renderMs = overlayRenderMs / overlayFrames;
                // The last frame's figures against the phone budget; "over" names what exceeds it.
                using engine::render::FrameBudget;
                const engine::render::Renderer::Stats& drawn = renderer->stats();
                const std::string over = FrameBudget::over(drawn);
                ui->setOverlayText(fmt::format(
                    "{:.0f} fps\nsimulation {:.2f} ms\nrender {:.2f} ms\ndraw calls {} / {}\ntriangles {} / {}\n"
                    "textures {:.1f} / {:.0f} MiB{}",
                    overlayFrames / overlaySeconds, overlayTickMs / overlayFrames - renderMs, renderMs, drawn.drawCalls,
                    FrameBudget::kDrawCalls, drawn.triangles, FrameBudget::kTriangles, FrameBudget::textureMiB(drawn),
                    FrameBudget::kTextureMiB, over.empty() ? "" : "\nOVER the phone budget: " + over));
                overlaySeconds = overlayTickMs = overlayRenderMs = 0.0;
                overlayFrames = 0;
            }
        }

        if (!world.lastLoadError().empty()) {
            end.error = world.lastLoadError();  // already logged by the world
            end.exitCode = 1;
            break;
        }
        const double elapsed = world.time().realtimeSinceStartup;
        if (wantShot && elapsed >= shotAt) {
            if (!renderer->saveScreenshot(options.screenshotFile)) end.exitCode = 1;
            break;
        }
        if (options.maxSeconds > 0 && elapsed >= options.maxSeconds) break;
        if (world.quitRequested()) {
            engine::log("Quit from the game");
            break;
        }

        const int fps = world.time().targetFrameRate;
        if (fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    }
    if (playedSeconds > 0) end.fps = static_cast<double>(playedFrames) / playedSeconds;
    // The world outlives the window; its renderer must let go of GL before the context goes.
    renderer->releaseGpu();
    return end;
}

}  // namespace app
