/*
 * Wraps the standard double trigonometry for float callers, and builds a quaternion blend and a
 * projection matrix on top of those wrappers.
 */
#include "platform/core/Trig.h"

#include <cmath>
#include <limits>

namespace engine::trig {
namespace {

double wide(float v) { return static_cast<double>(v); }

}  // namespace

float asin(float x) { return static_cast<float>(std::asin(wide(x))); }

float acos(float x) { return static_cast<float>(std::acos(wide(x))); }

float atan(float x) { return static_cast<float>(std::atan(wide(x))); }

float atan2(float y, float x) { return static_cast<float>(std::atan2(wide(y), wide(x))); }

float tan(float x) { return static_cast<float>(std::tan(wide(x))); }

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat to = b;
    float cosTheta = glm::dot(a, b);
    // q and -q are the same rotation; flipping one when the dot product is negative makes the
    // blend take the shorter way round.
    if (cosTheta < 0.f) {
        to = -b;
        cosTheta = -cosTheta;
    }
    // Nearly the same rotation: sin(theta) is too small to divide by, and a straight blend is exact enough.
    if (cosTheta > 1.f - std::numeric_limits<float>::epsilon()) {
        return {glm::mix(a.w, to.w, t), glm::mix(a.x, to.x, t), glm::mix(a.y, to.y, t), glm::mix(a.z, to.z, t)};
    }
    const float angle = acos(cosTheta);
    const float s = std::sin(angle);
    return (std::sin((1.f - t) * angle) * a + std::sin(t * angle) * to) / s;
}

glm::mat4 perspective(float fovYRadians, float aspect, float nearPlane, float farPlane) {
    const float tanHalf = tan(fovYRadians * 0.5f);
    glm::mat4 m(0.f);
    m[0][0] = 1.f / (aspect * tanHalf);
    m[1][1] = 1.f / tanHalf;
    // With near 1 and far 3 the two depth terms are 2 and -3: depth 1 gives (2 - 3) / 1 = -1,
    // depth 3 gives (6 - 3) / 3 = 1.
    m[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    m[2][3] = 1.f;
    m[3][2] = -(2.f * farPlane * nearPlane) / (farPlane - nearPlane);
    return m;
}

}  // namespace engine::trig
