#include "platform/render/SkyLight.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSamples = 2048;

// Evenly spread directions over the sphere (a Fibonacci spiral), each standing for an equal
// solid angle; the same set every time, so the results do not vary from run to run.
const std::vector<Vec3>& sphereSamples() {
    static const std::vector<Vec3> samples = [] {
        std::vector<Vec3> s;
        s.reserve(kSamples);
        const float golden = kPi * (3.f - std::sqrt(5.f));
        for (int i = 0; i < kSamples; ++i) {
            const float y = 1.f - 2.f * (static_cast<float>(i) + 0.5f) / kSamples;
            const float r = std::sqrt(std::max(0.f, 1.f - y * y));
            const float phi = golden * static_cast<float>(i);
            s.emplace_back(std::cos(phi) * r, y, std::sin(phi) * r);
        }
        return s;
    }();
    return samples;
}

}  // namespace

Vec3 SkyLight::radiance(const Params& p, const Vec3& d) {
    const float y = d.y;
    Vec3 sky;
    if (y >= 0.f) {
        sky = glm::mix(p.horizon, p.zenith, std::pow(std::min(y, 1.f), 0.55f));
    } else {
        // The ground, fading in over a few degrees below the horizon.
        sky = glm::mix(p.horizon, p.ground, std::min(-y * 8.f, 1.f));
    }
    // The bright haze around the sun (its disc is the light's own).
    const float towards = std::max(glm::dot(d, p.toSun), 0.f);
    sky += p.sunColor * (0.25f * std::pow(towards, 12.f) + 0.08f * std::pow(towards, 3.f)) * (y > -0.05f ? 1.f : 0.f);
    return sky;
}

std::array<float, 9> SkyLight::basis(const Vec3& n) {
    return {0.282095f,
            0.488603f * n.y,
            0.488603f * n.z,
            0.488603f * n.x,
            1.092548f * n.x * n.y,
            1.092548f * n.y * n.z,
            0.315392f * (3.f * n.z * n.z - 1.f),
            1.092548f * n.x * n.z,
            0.546274f * (n.x * n.x - n.y * n.y)};
}

std::array<Vec3, 9> SkyLight::diffuse(const Params& p) {
    std::array<Vec3, 9> terms{};
    const float weight = 4.f * kPi / kSamples;
    for (const Vec3& d : sphereSamples()) {
        const Vec3 l = radiance(p, d);
        const std::array<float, 9> y = basis(d);
        for (std::size_t i = 0; i < 9; ++i) terms[i] += l * (y[i] * weight);
    }
    // Convolution with the clamped cosine (pi, 2pi/3, pi/4 per band), then / pi for the Lambert BRDF.
    const float band[9] = {1.f, 2.f / 3.f, 2.f / 3.f, 2.f / 3.f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
    for (std::size_t i = 0; i < 9; ++i) terms[i] *= band[i];
    return terms;
}

Vec3 SkyLight::evaluate(const std::array<Vec3, 9>& terms, const Vec3& n) {
    const std::array<float, 9> y = basis(n);
    Vec3 e(0.f);
    for (std::size_t i = 0; i < 9; ++i) e += terms[i] * y[i];
    return glm::max(e, Vec3(0.f));
}

Vec3 SkyLight::faceDirection(int face, int size, int x, int y) {
    const float s = 2.f * (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 1.f;
    const float t = 2.f * (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 1.f;
    Vec3 d;
    switch (face) {
        case 0: d = {1.f, -t, -s}; break;
        case 1: d = {-1.f, -t, s}; break;
        case 2: d = {s, 1.f, t}; break;
        case 3: d = {s, -1.f, -t}; break;
        case 4: d = {s, -t, 1.f}; break;
        default: d = {-s, -t, -1.f}; break;
    }
    return glm::normalize(d);
}

SkyLight::Cube SkyLight::prefilter(const Params& p, int size, int levels) {
    Cube cube;
    cube.size = size;
    cube.levels = levels;
    cube.faces.resize(static_cast<std::size_t>(levels));
    const std::vector<Vec3>& samples = sphereSamples();
    std::vector<Vec3> sampleRadiance;
    sampleRadiance.reserve(samples.size());
    for (const Vec3& d : samples) sampleRadiance.push_back(radiance(p, d));

    for (int level = 0; level < levels; ++level) {
        const int n = std::max(size >> level, 1);
        const float roughness = levels > 1 ? static_cast<float>(level) / static_cast<float>(levels - 1) : 0.f;
        const float alpha = std::max(roughness * roughness, 0.02f);
        // A Phong lobe as wide as GGX's at this roughness.
        const float power = std::max(2.f / (alpha * alpha) - 2.f, 1.f);
        // Directions whose weight is below 1e-4 of the peak add nothing visible; skipping them keeps
        // the sharp levels (most of the work) cheap when a scene loads.
        const float cutoff = std::max(std::exp(std::log(1e-4f) / power), 0.f);
        for (int face = 0; face < 6; ++face) {
            std::vector<float>& out = cube.faces[static_cast<std::size_t>(level)][static_cast<std::size_t>(face)];
            out.resize(static_cast<std::size_t>(n) * n * 3);
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x) {
                    const Vec3 r = faceDirection(face, n, x, y);
                    Vec3 sum(0.f);
                    if (level == 0) {
                        sum = radiance(p, r);
                    } else {
                        float total = 0.f;
                        for (std::size_t i = 0; i < samples.size(); ++i) {
                            const float c = glm::dot(samples[i], r);
                            if (c <= cutoff) continue;
                            const float w = std::pow(c, power);
                            sum += sampleRadiance[i] * w;
                            total += w;
                        }
                        sum = total > 0.f ? sum / total : radiance(p, r);
                    }
                    float* texel = &out[(static_cast<std::size_t>(y) * n + x) * 3];
                    texel[0] = sum.r;
                    texel[1] = sum.g;
                    texel[2] = sum.b;
                }
            }
        }
    }
    return cube;
}

}  // namespace engine::render
