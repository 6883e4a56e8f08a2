#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Prefs.h"

namespace engine::render {

RenderQuality RenderQuality::forLevel(QualityLevel level) {
    RenderQuality q;
    q.level = level;
    switch (level) {
        case QualityLevel::Low:
            // No shadow pass, no multisampling and fewer pixels: the frame a small phone can hold at
            // 60 Hz. The ambient light from the sky still shapes every surface, so it does not look flat.
            q.shadows = false;
            q.shadowMapSize = 0;
            q.msaaSamples = 0;
            q.renderScale = 0.75f;
            q.bloom = false;
            q.effects = 0.5f;
            break;
        case QualityLevel::Medium:
            q.shadows = true;
            q.shadowMapSize = 768;
            q.msaaSamples = 2;
            q.renderScale = 0.85f;
            q.bloom = true;
            q.effects = 0.75f;
            break;
        case QualityLevel::High: break;
    }
    return q;
}

RenderQuality RenderQuality::fromPrefs(const Prefs& prefs) {
    const int stored = prefs.getInt(kLevelKey, static_cast<int>(QualityLevel::High));
    const auto level = stored >= 0 && stored <= 2 ? static_cast<QualityLevel>(stored) : QualityLevel::High;
    RenderQuality q = forLevel(level);
    if (prefs.hasKey(kRenderScaleKey)) {
        const int percent = std::clamp(prefs.getInt(kRenderScaleKey, 100), kMinScalePercent, 100);
        q.renderScale = static_cast<float>(percent) / 100.f;
    }
    return q;
}

void RenderQuality::storeLevel(Prefs& prefs, QualityLevel level) {
    prefs.setInt(kLevelKey, static_cast<int>(level));
    prefs.deleteKey(kRenderScaleKey);
}

void RenderQuality::storeRenderScale(Prefs& prefs, int percent) {
    prefs.setInt(kRenderScaleKey, std::clamp(percent, kMinScalePercent, 100));
}

int RenderQuality::renderScalePercent() const { return static_cast<int>(std::lround(renderScale * 100.f)); }

}  // namespace engine::render
