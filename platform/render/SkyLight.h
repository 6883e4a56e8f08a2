#pragma once

#include <array>
#include <vector>

#include "platform/core/MathUtil.h"

namespace engine::render {

/// The sky as a light source: the radiance seen in each direction (a gradient from the horizon to
/// the zenith, a darker ground below the horizon, the glow around the sun), and from it what lights
/// surfaces besides the sun itself: the diffuse irradiance as nine spherical-harmonic terms and a
/// small cube map prefiltered for rough reflections. Made on the CPU when a scene's sky changes, so
/// GL and GLES light alike and tests can look at the numbers. Colours are linear.
class SkyLight {
public:
    struct Params {
        Vec3 zenith{0.05f, 0.18f, 0.6f};
        Vec3 horizon{0.56f, 0.66f, 0.78f};
        Vec3 ground{0.12f, 0.12f, 0.11f};
        Vec3 toSun{0.f, 1.f, 0.f};  ///< unit vector towards the sun
        Vec3 sunColor{1.f, 0.95f, 0.85f};
    };

    /// A prefiltered cube: `levels` mip levels from `size` down, level i for roughness i / (levels - 1);
    /// each face of each level is RGB floats, rows in GL's cube-face order (+X, -X, +Y, -Y, +Z, -Z).
    struct Cube {
        int size = 0;
        int levels = 0;
        std::vector<std::array<std::vector<float>, 6>> faces;  // [level][face]
    };

    /// Sky radiance in a direction (unit vector), the sun's disc left out: the renderer adds the sun
    /// as its own light, and the sky pass draws the disc.
    static Vec3 radiance(const Params& params, const Vec3& direction);
    /// Coefficients c of E(n) / pi = sum c[i] * Y[i](n) with the real spherical harmonics of `basis`:
    /// the Lambert-diffuse light of a surface facing n, per unit albedo.
    static std::array<Vec3, 9> diffuse(const Params& params);
    /// The nine basis functions at n, in the order `diffuse` uses.
    static std::array<float, 9> basis(const Vec3& n);
    /// Evaluates the diffuse terms at n.
    static Vec3 evaluate(const std::array<Vec3, 9>& terms, const Vec3& n);
    /// The prefiltered reflection cube.
    static Cube prefilter(const Params& params, int size = 32, int levels = 5);
    /// The direction through the centre of texel (x, y) of a cube face.
    static Vec3 faceDirection(int face, int size, int x, int y);
};

}  // namespace engine::render
