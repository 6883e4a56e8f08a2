#pragma once

#include <array>

#include "platform/core/MathUtil.h"

namespace engine::render {

/// Fits the sun's two shadow cascades to a camera: the near one sharp over the first metres, the far
/// one coarser out to the shadow distance. Each cascade is an orthographic view along the light
/// that holds a sphere around its slice of the camera's frustum; the sphere's size depends only on
/// the slice, not on where the camera looks, and its centre moves in whole shadow-map texels, so
/// shadow edges stay put while the camera turns and moves instead of crawling.
class ShadowCascades {
public:
    static constexpr int kCount = 2;

    struct View {
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        float fieldOfView = 60.f;  ///< vertical, degrees
        float aspect = 16.f / 9.f;
        float nearClip = 0.3f;
    };

    struct Cascade {
        Mat4 viewProjection{1.f};  ///< world → the cascade's clip space (x, y, z in -1..1)
        float farDistance = 0.f;   ///< along the camera's view axis, where the next cascade takes over
        float texelSize = 0.f;     ///< metres per shadow-map texel
    };

    /// `splits`: far distance of each cascade along the view axis. `casterReach`: how far towards
    /// the sun, beyond the slice, casters still throw a shadow into it (tall buildings, a jet above).
    static std::array<Cascade, kCount> fit(const View& view, const Vec3& lightDirection, int mapSize,
                                           std::array<float, kCount> splits = {18.f, 85.f}, float casterReach = 150.f);
    /// The light's fixed basis: right, up and the direction the light travels.
    static glm::mat3 lightBasis(const Vec3& lightDirection);
};

}  // namespace engine::render
