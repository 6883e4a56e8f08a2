#include "platform/render/ShadowCascades.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

glm::mat3 ShadowCascades::lightBasis(const Vec3& lightDirection) {
    const Vec3 forward = glm::normalize(lightDirection);
    // World north as the reference when the sun stands (almost) straight overhead.
    const Vec3 reference = std::abs(forward.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : Vec3(0.f, 1.f, 0.f);
    const Vec3 right = glm::normalize(glm::cross(reference, forward));
    const Vec3 up = glm::cross(forward, right);
    return glm::mat3(right, up, forward);
}

std::array<ShadowCascades::Cascade, ShadowCascades::kCount> ShadowCascades::fit(const View& view,
                                                                                const Vec3& lightDirection, int mapSize,
                                                                                std::array<float, kCount> splits,
                                                                                float casterReach) {
    const glm::mat3 basis = lightBasis(lightDirection);
    const Vec3 right = basis[0], up = basis[1], forward = basis[2];
    const Vec3 viewForward = view.rotation * Vec3(0.f, 0.f, 1.f);
    const float k2 = [&] {
        const float t = std::tan(glm::radians(view.fieldOfView) * 0.5f);
        return t * t * (1.f + view.aspect * view.aspect);
    }();
    std::array<Cascade, kCount> out{};
    float nearDistance = view.nearClip;
    for (int i = 0; i < kCount; ++i) {
        const float n = nearDistance;
        const float f = std::max(splits[static_cast<std::size_t>(i)], n + 0.01f);
        // The smallest sphere around the slice's eight corners: on the view axis where a near and a
        // far corner are equally far, or at the far plane's centre when that lies beyond it.
        float z = 0.5f * (1.f + k2) * (f + n);
        float radius;
        if (z >= f) {
            z = f;
            radius = std::sqrt(k2) * f;
        } else {
            radius = std::sqrt((f - z) * (f - z) + k2 * f * f);
        }
        // Whole centimetres: a radius that drifts by float rounding would rescale the texel grid.
        radius = std::ceil(radius * 100.f) / 100.f;
        const Vec3 centre = view.position + viewForward * z;
        const float texel = 2.f * radius / static_cast<float>(std::max(mapSize, 1));
        const float cx = std::floor(glm::dot(centre, right) / texel) * texel;
        const float cy = std::floor(glm::dot(centre, up) / texel) * texel;
        const float cz = glm::dot(centre, forward);
        const float zMin = cz - radius - casterReach, zMax = cz + radius;

        Mat4 m(0.f);
        for (int c = 0; c < 3; ++c) {
            m[c][0] = right[c] / radius;
            m[c][1] = up[c] / radius;
            m[c][2] = 2.f * forward[c] / (zMax - zMin);
        }
        m[3][0] = -cx / radius;
        m[3][1] = -cy / radius;
        m[3][2] = -2.f * zMin / (zMax - zMin) - 1.f;
        m[3][3] = 1.f;
        out[static_cast<std::size_t>(i)] = {m, f, texel};
        nearDistance = f;
    }
    return out;
}

}  // namespace engine::render
