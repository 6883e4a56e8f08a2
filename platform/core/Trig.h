#pragma once

// Inverse trigonometry and tangent in float for the simulation: the same bits on x86-64 and on
// aarch64. glibc's float asinf, acosf, atanf, atan2f and tanf round differently on the two
// architectures for up to 1 % of inputs (1 ulp), which lets a recorded run drift apart; these go
// through glibc's double functions, which agree on both, and round once to float. Radians in and out.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::trig {

float asin(float x);
float acos(float x);
float atan(float x);
float atan2(float y, float x);
float tan(float x);

/// glm::slerp without glm's float acos: shortest arc from `a` (t = 0) to `b` (t = 1), t not clamped.
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

/// glm::perspectiveLH_NO (left-handed, clip depth -1..1) without glm's float tan.
glm::mat4 perspective(float fovYRadians, float aspect, float nearPlane, float farPlane);

}  // namespace engine::trig
