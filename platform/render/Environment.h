#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace engine {
template <class T>
class Describe;
}

namespace engine::render {

enum class FogMode {
    Linear,              ///< from none at `fogStart` to full at `fogEnd` (metres from the camera)
    Exponential,         ///< 1 - e^(-density * distance)
    ExponentialSquared,  ///< 1 - e^(-(density * distance)^2)
};

/// A scene's render settings: ambient light, fog and the sky gradient that cameras clearing to the
/// sky show. One per scene (the first enabled one counts); a scene without one gets the defaults.
class Environment : public Component {
public:
    Color ambientColor{0.36f, 0.38f, 0.45f, 1.f};
    Color skyTopColor{0.26f, 0.47f, 0.80f, 1.f};
    Color skyBottomColor{0.78f, 0.84f, 0.90f, 1.f};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.7f, 0.75f, 0.8f, 1.f};
    float fogDensity = 0.01f;
    float fogStart = 50.f;
    float fogEnd = 300.f;
    /// Brightness the camera lets in before the filmic tone curve; 1 shows a white surface in full
    /// sun just short of white.
    float exposure = 1.f;

    static void describe(Describe<Environment>& d);
    /// The enabled environment of the current world, or null (use `defaults()`).
    static Environment* active();
    /// Settings used when a scene has no Environment (the values above).
    static const Environment& defaults();

    void onEnable() override;
    void onDisable() override;
    ~Environment() override;

private:
    bool m_listed = false;
};

}  // namespace engine::render
