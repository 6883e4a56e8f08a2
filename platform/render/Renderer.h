#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Service.h"
#include "platform/data/Texture.h"
#include "platform/render/RenderQuality.h"

namespace engine::render {

struct RendererOptions {
    int msaaSamples = 4;   ///< 0 or 1: no multisampling; clamped to what the driver offers
    bool present = true;   ///< copy each frame into the window (false: offscreen only, benchmarks)
    bool batching = true;  ///< false: one draw per part, the baseline the benchmarks compare against
    /// The flat shading of before (one Lambert term, constant ambient, no shadows or bloom): the
    /// baseline the benchmarks weigh the lit path against.
    bool lambert = false;
    /// Draws each scene once, unseen, as it loads (see Renderer::prepare); false: the first frame does that work.
    bool prepareOnLoad = true;
};

/// The render service: each frame (frame step 6) draws the sun's shadow map, then the enabled cameras
/// in depth order into an offscreen framebuffer at the render scale, resolves it, adds the bloom of
/// what glows while copying it into the window, and draws the UI draw list of the world's
/// ui::UiSystem on top at the window's resolution. Surfaces are lit by glTF's metallic-roughness
/// model under the sun and the sky (see Material, SkyLight, ShadowCascades). Needs a current GL
/// context (see Window); the headless runner never creates one. Draws are batched by material and
/// mesh, one instanced draw per batch.
class Renderer : public Service {
public:
    /// What a frame drew: the frame-budget figures (draw calls, triangles, texture memory) and detail.
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;              ///< every draw the frame issued: sky, mesh batches, particles, UI
        std::int64_t triangles = 0;     ///< triangles submitted (instances times their mesh, particle and UI quads)
        std::int64_t textureBytes = 0;  ///< GPU memory of the textures held after the frame, mip chains included
        int meshInstances = 0;
        int culled = 0;
        int particles = 0;
        int uiQuads = 0;
        int meshDrawCalls = 0;    ///< of drawCalls, the batches of meshes the cameras drew
        int shadowDrawCalls = 0;  ///< of drawCalls, those of the shadow pass
        int passDrawCalls =
            0;  ///< of drawCalls, the full-screen passes (bloom, the copy to the screen), one triangle each
        int particleDrawCalls = 0;     ///< of drawCalls, the particle batches
        int uiDrawCalls = 0;           ///< of drawCalls, the UI's
        std::int64_t targetBytes = 0;  ///< of textureBytes, the renderer's own (frame, bloom, shadow map, sky light)
        int shadowCasters = 0;         ///< parts drawn into the shadow map, once per cascade they reach
        double cpuMilliseconds = 0.0;  ///< time spent in render(), GL calls issued (not GPU time)
    };

    /// Compiles the shaders and uploads the primitives; throws LoadError when the context lacks
    /// what the renderer needs (init time only).
    explicit Renderer(RendererOptions options = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Applies a quality level (shadows, multisampling, render scale, bloom, effect density) from
    /// the next frame on; the options' sample count caps its multisampling. The constructor starts
    /// at high with the options' sample count.
    void setQuality(const RenderQuality& quality);
    const RenderQuality& quality() const;

    void onRender(World& world) override;
    void onSceneUnloading(World& world) override;
    /// Prepares the new scene (with RendererOptions::prepareOnLoad).
    void onSceneLoaded(World& world) override;
    /// Drops the GPU copies of the textures the last frame did not draw; they upload again when drawn.
    std::string onLowMemory(World& world) override;
    /// GPU textures held now.
    std::size_t heldTextureCount() const;

    /// Draws one frame of `world` now at Screen::width() x height() (onRender does this each frame).
    void render(World& world);
    /// Draws `world` once offscreen and waits for the GPU, neither shown nor counted in the figures,
    /// so that whatever the driver does at a thing's first use (compiling the shader variants for the
    /// states the scene draws with, uploading its meshes and textures) happens now, while the scene
    /// loads, and its first frame costs what later ones do. Works for whatever the shaders are.
    void prepare(World& world);
    /// The last frame's pixels (RGBA8, first row top, opaque); false before the first frame.
    bool readPixels(Texture& out) const;
    /// Writes the last frame as a PNG; false (logged) on failure.
    bool saveScreenshot(const std::filesystem::path& file) const;
    /// The last frame's figures; they stay readable after releaseGpu (the run report is written then).
    const Stats& stats() const { return m_last; }
    /// The largest value of each figure over every frame drawn so far (each field on its own).
    const Stats& peakStats() const { return m_peak; }
    /// Logs each GL error raised since the last call ("Renderer: GL error 0x500") and answers how
    /// many there were; a call the context's API (desktop 3.3 core or ES 3.0) does not offer raises
    /// one. Tests call it after their frames; 0 once the GPU objects are released.
    int checkGlErrors() const;
    /// Blocks until the GPU has finished every frame drawn so far (benchmarks time whole frames).
    void waitForGpu() const;
    /// Frees every GL object while the context still exists; afterwards frames draw nothing. The
    /// window loop calls it before closing the window, since the world (and this service) outlive it.
    void releaseGpu();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    Stats m_last, m_peak;
};

}  // namespace engine::render
