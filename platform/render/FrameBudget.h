#pragma once

#include <cstdint>
#include <string>

#include "platform/render/Renderer.h"

namespace engine::render {

/// The phone-class frame budget the game is held to: what one frame may draw on a mid-range phone's
/// GPU. The frame-budget benchmark, the run report and the F3 overlay measure against it.
struct FrameBudget {
    static constexpr int kDrawCalls = 150;
    static constexpr std::int64_t kTriangles = 200000;
    static constexpr double kTextureMiB = 128.0;

    static double textureMiB(const Renderer::Stats& s) {
        return static_cast<double>(s.textureBytes) / (1024.0 * 1024.0);
    }
    /// The figures of `s` over the budget, named ("draw calls, textures"); empty when it fits.
    static std::string over(const Renderer::Stats& s) {
        std::string out;
        auto add = [&](const char* name) { out += out.empty() ? name : std::string(", ") + name; };
        if (s.drawCalls > kDrawCalls) add("draw calls");
        if (s.triangles > kTriangles) add("triangles");
        if (textureMiB(s) > kTextureMiB) add("textures");
        return out;
    }
};

}  // namespace engine::render
