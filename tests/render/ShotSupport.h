#pragma once

// Frames of real scenes rendered through a hidden window, for the tests that compare back-ends and
// screen shapes. Runs on Mesa with SDL_VIDEODRIVER=offscreen where there is no display.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Screen.h"
#include "platform/data/Image.h"
#include "platform/data/Texture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/TestWorld.h"

namespace render_shots {

/// Uses SDL's offscreen driver unless the environment names a driver or a display.
inline void preferOffscreenVideo() {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
}

/// A hidden window with a desktop GL 3.3 or GL ES 3.0 context; null when none can be had.
inline std::unique_ptr<engine::render::Window> openWindow(bool gles, int width = 320, int height = 180) {
    preferOffscreenVideo();
    engine::render::WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    o.gles = gles;
    return engine::render::Window::open(o);
}

/// What one rendered scene gave.
struct SceneShot {
    engine::Texture pixels;
    int glErrors = 0;
    engine::render::Renderer::Stats stats;
    std::string loadError;
};

/// Loads an assets scene into a fresh game world at `width` x `height` pixels, runs `frames` frames
/// and reads the picture back. Frames are drawn without multisampling and not shown, unless
/// `asWindowRun`: then with 4 samples, resolved and shown in the window as the game's window does. `beforeFrames` runs
/// after the load, e.g. to look at the layout. Needs a current context (openWindow).
inline SceneShot renderScene(const std::string& scene, int width, int height, int frames = 12,
                             const std::function<void(engine::World&)>& beforeFrames = {}, bool asWindowRun = false) {
    SceneShot shot;
    engine::Screen::setSize(width, height);
    testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
    engine::render::RendererOptions ro;
    ro.msaaSamples = asWindowRun ? 4 : 0;
    ro.present = asWindowRun;
    auto& renderer = tw->addService(std::make_unique<engine::render::Renderer>(ro));
    tw->loadSceneNow(scene);
    if (beforeFrames) beforeFrames(tw.world());
    tw.step(frames);
    shot.loadError = tw->lastLoadError();
    renderer.readPixels(shot.pixels);
    shot.glErrors = renderer.checkGlErrors();
    shot.stats = renderer.stats();
    renderer.releaseGpu();
    engine::Screen::setSize(1280, 720);
    return shot;
}

/// Keeps a copy of a test picture when VELSTRAND_TEST_SHOTS names a folder (to look at by eye).
inline void keepShot(const engine::Texture& pixels, const std::string& name) {
    const char* dir = std::getenv("VELSTRAND_TEST_SHOTS");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    engine::Image::writePng(std::filesystem::path(dir) / (name + ".png"), pixels);
}

/// How far apart two pictures of the same size are, per pixel (largest channel difference).
struct ImageDiff {
    double meanDifference = 0;  ///< over every pixel, 0..255
    double outlierShare = 0;    ///< pixels beyond the tolerance, 0..1
    int maxDifference = 0;
};

inline ImageDiff compareImages(const engine::Texture& a, const engine::Texture& b, int tolerance) {
    ImageDiff d;
    const std::size_t pixels = a.rgba.size() / 4;
    if (pixels == 0 || a.rgba.size() != b.rgba.size()) {
        d.meanDifference = 255;
        d.outlierShare = 1;
        d.maxDifference = 255;
        return d;
    }
    double sum = 0;
    std::size_t outliers = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]));
        sum += worst;
        if (worst > tolerance) ++outliers;
        d.maxDifference = std::max(d.maxDifference, worst);
    }
    d.meanDifference = sum / static_cast<double>(pixels);
    d.outlierShare = static_cast<double>(outliers) / static_cast<double>(pixels);
    return d;
}

}  // namespace render_shots
