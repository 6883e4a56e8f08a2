#pragma once

// Math conventions of the game: metres; Y up, +Z forward, +X right. Rotations are quaternions;
// Euler angles are degrees (pitch x, yaw y, roll z) composed as yaw * pitch * roll, so that positive
// pitch turns the nose (+Z) down and positive yaw turns it right.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // linear RGBA, 0..1

namespace vec3 {
inline constexpr Vec3 zero{0.f, 0.f, 0.f};
inline constexpr Vec3 one{1.f, 1.f, 1.f};
inline constexpr Vec3 up{0.f, 1.f, 0.f};
inline constexpr Vec3 down{0.f, -1.f, 0.f};
inline constexpr Vec3 forward{0.f, 0.f, 1.f};
inline constexpr Vec3 back{0.f, 0.f, -1.f};
inline constexpr Vec3 right{1.f, 0.f, 0.f};
inline constexpr Vec3 left{-1.f, 0.f, 0.f};
}  // namespace vec3

inline const Quat kIdentity{1.f, 0.f, 0.f, 0.f};

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll).
Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 eulerAngles(const Quat& q);

/// Linear interpolation with t clamped to 0..1.
float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
/// Interpolates angles in degrees along the shorter arc; t clamped to 0..1; the result is not wrapped.
float lerpAngle(float a, float b, float t);
/// Shortest signed difference b - a in degrees, in [-180, 180).
float deltaAngle(float a, float b);
/// Spherical interpolation with t clamped to 0..1.
Quat slerp(const Quat& a, const Quat& b, float t);
/// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible. Identity for a zero forward.
Quat lookRotation(const Vec3& forward, const Vec3& up = vec3::up);
/// Angle between two vectors in degrees, 0..180.
float angle(const Vec3& a, const Vec3& b);
/// Angle between two rotations in degrees, 0..180.
float angle(const Quat& a, const Quat& b);
/// Rotates `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Moves `current` toward `target` by at most `maxDistance`.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float moveTowards(float current, float target, float maxDelta);
/// Equality within a small relative tolerance, as game code compares floats.
bool approximately(float a, float b);
float clamp01(float v);
float inverseLerp(float a, float b, float v);
/// Vector with length at most `maxLength`.
Vec3 clampMagnitude(const Vec3& v, float maxLength);
/// Normalised vector; zero for a (near) zero vector.
Vec3 normalizedOrZero(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);

}  // namespace engine
