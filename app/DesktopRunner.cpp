#include "app/DesktopRunner.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "app/PlayScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/FrameBudget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Density.h"
#include "platform/ui/SafeArea.h"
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

// Full screen is one setting for the settings panel (through Screen) and for F11 / Alt+Enter (in
// the window's poll): whichever changed since the last frame wins, and the choice is kept.
void followFullscreenSetting(engine::World& world, engine::render::Window& window, bool& applied) {
    if (window.fullscreen() != applied) {
        applied = window.fullscreen();
        engine::Screen::setFullscreen(applied);
        world.prefs().setInt(engine::kFullscreenPrefKey, applied ? 1 : 0);
    } else if (engine::Screen::fullscreen() != applied) {
        window.setFullscreen(engine::Screen::fullscreen());
        applied = window.fullscreen();
        engine::Screen::setFullscreen(applied);  // back to the truth when the window refused
    }
}

// F12: the frame just shown goes into the data folder as "screenshot-<date>_<time>.png" (local time;
// a second shot in the same second gets "-2", "-3" ...). The renderer logs the one line naming it.
void saveScreenshotToDataFolder(const engine::World& world, const engine::render::Renderer& renderer) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::filesystem::path file = world.dataDir() / fmt::format("screenshot-{}.png", stamp);
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = world.dataDir() / fmt::format("screenshot-{}-{}.png", stamp, n);
    renderer.saveScreenshot(file);
}

// ---- app lifecycle: the window minimised or the app in the background, and low memory

struct AwayClock {
    bool returnScheduled = false;
    Clock::time_point returnAt{};
    engine::AppEvent returnEvent = engine::AppEvent::Foreground;
};

// Hands the events a script or a test posted to the platform's queue, as the system would send them,
// so they take the same path as a real minimise; an away time brings the window back after that many
// real seconds.
void postScriptedAppEvents(engine::World& world, engine::render::Window& window, AwayClock& clock) {
    if (clock.returnScheduled && Clock::now() >= clock.returnAt) {
        clock.returnScheduled = false;
        window.postPlatformEvent(clock.returnEvent);
    }
    if (!world.lifecycle().hasPosted()) return;
    for (const engine::AppLifecycle::Posted& p : world.lifecycle().takePosted()) {
        window.postPlatformEvent(p.event);
        const bool leaves = p.event == engine::AppEvent::Background || p.event == engine::AppEvent::Minimize;
        if (leaves && p.awaySeconds > 0) {
            clock.returnScheduled = true;
            clock.returnAt = Clock::now() +
                             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(p.awaySeconds));
            clock.returnEvent =
                p.event == engine::AppEvent::Minimize ? engine::AppEvent::Restore : engine::AppEvent::Foreground;
        }
    }
}

// Enters the background when the window was minimised or the app sent away, comes back when it is
// restored, and answers low memory. The caller stops ticking the world while it is in the background.
void followAppLifecycle(engine::World& world, const engine::render::Window& window,
                        const engine::render::Window::Events& events) {
    engine::AppLifecycle& life = world.lifecycle();
    if (events.wentToBackground) life.enterBackground();
    if (life.inBackground() && !window.inBackground()) life.enterForeground();
    if (events.lowMemory) life.lowMemory();
}

}  // namespace

RunEnd runDesktop(engine::World& world, const DesktopOptions& options) {
    RunEnd end;
    engine::render::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen || world.prefs().getInt(engine::kFullscreenPrefKey) != 0;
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
        engine::logf(
            "Window: full screen covers the whole display; {}x{} is the window's size when full screen is left "
            "(F11 or Alt+Enter)",
            options.width, options.height);
    }
    engine::Screen::setSize(window->drawableWidth(), window->drawableHeight());
    if (world.prefs().getFloat(engine::ui::Density::kPrefKey) <= 0.f) {
        if (const auto dpi = window->displayDpi()) {
            engine::ui::Density::setPixelsPerDp(engine::ui::Density::fromDpi(*dpi).value_or(1.f));
        }
    }
    {
        const engine::ui::Rect safe = engine::ui::SafeArea::rect();
        engine::logf("Window: {}x{} pixels at {} px/dp, so {} x {} dp; UI inside ({}, {}) - ({}, {})",
                     engine::Screen::width(), engine::Screen::height(), engine::ui::Density::pixelsPerDp(),
                     std::lround(engine::ui::Density::toDp(static_cast<float>(engine::Screen::width()))),
                     std::lround(engine::ui::Density::toDp(static_cast<float>(engine::Screen::height()))), safe.min.x,
                     safe.min.y, safe.max.x, safe.max.y);
    }
    bool fullscreenApplied = window->fullscreen();
    engine::Screen::setFullscreen(fullscreenApplied);

    engine::render::Renderer* renderer = nullptr;
    try {
        engine::render::RendererOptions ro;
        ro.msaaSamples = options.msaaSamples;
        renderer = &world.addService(std::make_unique<engine::render::Renderer>(ro));
        engine::render::RenderQuality quality =
            options.quality >= 0
                ? engine::render::RenderQuality::forLevel(static_cast<engine::render::QualityLevel>(options.quality))
                : engine::render::RenderQuality::fromPrefs(world.prefs());
        quality.msaaSamples = std::min(quality.msaaSamples, options.msaaSamples);
        renderer->setQuality(quality);
        engine::logf("Renderer: {} quality (shadows {}, {}x multisampling, render scale {} %, bloom {})",
                     quality.level == engine::render::QualityLevel::Low      ? "low"
                     : quality.level == engine::render::QualityLevel::Medium ? "medium"
                                                                             : "high",
                     quality.shadows ? "on" : "off", quality.msaaSamples, quality.renderScalePercent(),
                     quality.bloom ? "on" : "off");
        // The first scene loaded before there was a window; later scenes are prepared as they load.
        renderer->prepare(world);
    } catch (const engine::LoadError& e) {
        engine::logf("Renderer: {}", e.what());
        end.exitCode = 1;
        end.ranFrames = false;
        return end;
    }

    auto* input = world.service<engine::input::Input>();
    const bool wantShot = !options.screenshotFile.empty();
    const double shotAt = options.screenshotAt > 0 ? options.screenshotAt : 0.0;
    bool shotTaken = false;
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
    AwayClock away;

    for (;;) {
        const Clock::time_point frameStart = Clock::now();
        const engine::render::Window::Events events = window->poll(&forwardToInput, input);
        if (events.quit) break;
        followFullscreenSetting(world, *window, fullscreenApplied);
        followAppLifecycle(world, *window, events);
        postScriptedAppEvents(world, *window, away);
        if (events.overlayToggled && ui) {
            overlay = !overlay;
            ui->setOverlayText(overlay ? "measuring ..." : "");
            overlaySeconds = overlayTickMs = overlayRenderMs = 0.0;
            overlayFrames = 0;
        }
        // Without focus the world stands still and is silent; a pending screenshot still runs to completion.
        // In the background (minimised) it stands still in every case.
        const bool shouldPause = (!window->focused() && !wantShot) || world.lifecycle().inBackground();
        if (shouldPause != paused) {
            paused = shouldPause;
            pauseAudio(world, paused);
            engine::log(!paused                            ? "Window: focus back; the game goes on"
                        : world.lifecycle().inBackground() ? "Window: in the background; the game is paused"
                                                           : "Window: focus lost; the game is paused");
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
            engine::warn(end.error);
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
        if (events.screenshotAsked) saveScreenshotToDataFolder(world, *renderer);
        const double elapsed = world.time().realtimeSinceStartup;
        if (wantShot && elapsed >= shotAt) {
            shotTaken = true;
            if (!renderer->saveScreenshot(options.screenshotFile)) end.exitCode = 1;
            break;
        }
        if (options.maxSeconds > 0 && elapsed >= options.maxSeconds) break;
        if (world.quitRequested()) {
            engine::log("Quit from the game");
            break;
        }

        const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        if (!end.longestFrameMs || frameMs > *end.longestFrameMs) end.longestFrameMs = frameMs;
        const int fps = world.time().targetFrameRate;
        if (fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    }
    if (playedSeconds > 0) end.fps = static_cast<double>(playedFrames) / playedSeconds;
    // A run that ends before the screenshot's second (a level won early, the window closed, the bot
    // done) still owes the picture that was asked for: the last frame shown, or a reason and exit 1.
    if (wantShot && !shotTaken) {
        const double elapsed = world.time().realtimeSinceStartup;
        if (playedFrames == 0) {
            engine::logf("Screenshot {}: not taken, the run ended before its first frame", options.screenshotFile);
            end.exitCode = 1;
        } else {
            engine::logf(
                "Screenshot {}: the run ended at {:.1f} s, before --screenshot-at {:.1f}; taking the last frame",
                options.screenshotFile, elapsed, shotAt);
            if (!renderer->saveScreenshot(options.screenshotFile)) end.exitCode = 1;
        }
    }
    // The world outlives the window; its renderer must let go of GL before the context goes.
    renderer->releaseGpu();
    return end;
}

}  // namespace app
