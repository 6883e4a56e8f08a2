#pragma once

#include <string_view>

namespace engine {
class Prefs;
}

namespace engine::render {

enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

/// What a quality level costs the GPU: sun shadows, multisampling, the share of the screen's pixels
/// the 3D view is drawn at, the emissive bloom and how dense the particle effects are. Kept in the
/// preference store as "GraphicsQuality" (0 low, 1 medium, 2 high) and "RenderScale" (percent of the
/// screen's resolution; absent: the level's own).
struct RenderQuality {
    QualityLevel level = QualityLevel::High;
    bool shadows = true;
    int shadowMapSize = 1024;  ///< texels along a side of each of the two cascades
    int msaaSamples = 4;
    float renderScale = 1.f;  ///< 0.5 .. 1
    bool bloom = true;
    float effects = 1.f;  ///< share of the particles an effect emits (fewer on low)

    static constexpr std::string_view kLevelKey = "GraphicsQuality";
    static constexpr std::string_view kRenderScaleKey = "RenderScale";
    static constexpr int kMinScalePercent = 50;

    /// The settings of a level, with its own render scale.
    static RenderQuality forLevel(QualityLevel level);
    /// The stored level (high when none is stored, or an out-of-range value) and render scale.
    static RenderQuality fromPrefs(const Prefs& prefs);
    /// Stores a level and forgets a render scale set before, so the level's own applies.
    static void storeLevel(Prefs& prefs, QualityLevel level);
    /// Stores a render scale in percent, clamped to 50..100.
    static void storeRenderScale(Prefs& prefs, int percent);
    /// The render scale in whole percent (for labels).
    int renderScalePercent() const;
};

}  // namespace engine::render
