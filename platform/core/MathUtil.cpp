/*
 * Scalar, vector and quaternion helpers, with angles going in and out in degrees and turned into
 * radians only around the trigonometric calls. Nothing is stored between calls, so each result
 * depends on the arguments alone. The interpolators pass their factor through clamp01, and the
 * stepping functions return the target itself once it is within reach. Lengths near zero are
 * tested before a division, so degenerate input gets a fixed answer.
 */
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Trig.h"

namespace engine {
namespace {

constexpr float kEpsilon = 1e-6f;

// fmod keeps the sign of its input, so -30 stays -30 and becomes 330. A tiny negative such as
// -1e-8 rounds to exactly 360 after the addition; the second test turns that into 0.
float wrap360(float degrees) {
    float w = std::fmod(degrees, 360.f);
    if (w < 0.f) w += 360.f;
    if (w >= 360.f) w -= 360.f;
    return w;
}

}  // namespace

Quat euler(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat yaw = glm::angleAxis(r.y, vec3::up);
    const Quat pitch = glm::angleAxis(r.x, vec3::right);
    const Quat roll = glm::angleAxis(r.z, vec3::forward);
    // The rightmost factor acts first: roll, then pitch, then yaw. eulerAngles relies on this
    // order.
    return yaw * pitch * roll;
}

Vec3 eulerAngles(const Quat& qIn) {
    // Decomposes R = Ry(yaw) * Rx(pitch) * Rz(roll) from the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Column-major: m[col][row]. R[1][2] (row 1, col 2) = -sin(pitch).
    const float sinPitch = std::clamp(-m[2][1], -1.f, 1.f);
    float pitch = trig::asin(sinPitch);
    float yaw;
    float roll;
    // Both atan2 calls below divide out cos(pitch), which vanishes near ±90 degrees and would
    // leave only rounding noise.
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = trig::atan2(m[2][0], m[2][2]);
        roll = trig::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        yaw = trig::atan2(-m[0][2], m[0][0]);
        roll = 0.f;
    }
    return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

// From 350 to 10, fmod gives -340 and adding 360 gives 20. An exact half turn comes out as -180.
float deltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.f);
    if (d >= 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(trig::slerp(a, b, clamp01(t))); }

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::length(forwardIn) < kEpsilon) return kIdentity;
    const Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < kEpsilon) {
        // Looking straight along `up`: pick any perpendicular right vector.
        r = glm::cross(std::abs(f.y) < 0.9f ? vec3::up : vec3::forward, f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalising. Swapping the operands
    // would mirror the basis, which a quaternion cannot represent.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < kEpsilon || lb < kEpsilon) return 0.f;
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f);
    return glm::degrees(trig::acos(c));
}

float angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle, hence the doubling below.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return glm::degrees(2.f * trig::acos(d));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float total = angle(from, to);
    if (total < kEpsilon) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit is clamped to t = 0 by
    // slerp.
    return slerp(from, to, std::min(1.f, maxDegrees / total));
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // Returning the target itself avoids overshoot and lets callers compare for arrival.
    if (len <= maxDistance || len < kEpsilon) return target;
    return current + d / len * maxDistance;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The tolerance is about 0.001 near 1000; for values below about 1 the fixed floor takes over.
bool approximately(float a, float b) {
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8.f);
}

// Also works for a descending range: a = 10, b = 0, v = 7.5 gives 0.25.
float inverseLerp(float a, float b, float v) {
    if (std::abs(b - a) < kEpsilon) return 0.f;
    return clamp01((v - a) / (b - a));
}

Vec3 clampMagnitude(const Vec3& v, float maxLength) {
    const float len = glm::length(v);
    if (len <= maxLength || len < kEpsilon) return v;
    return v / len * maxLength;
}

Vec3 normalizedOrZero(const Vec3& v) {
    const float len = glm::length(v);
    return len < 1e-5f ? vec3::zero : v / len;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

}  // namespace engine
