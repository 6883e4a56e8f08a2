#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/MathUtil.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::physics {

class Collider;
class Rigidbody;

/// A layer mask with every one of the 32 layers set. Bit n stands for layer n.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
/// The mask of one layer (0..31).
constexpr std::uint32_t layerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
/// "No limit" for query distances. Rays are clipped to kMaxRayLength internally.
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kMaxRayLength = 100000.f;

/// What a ray or sweep hit. Pointers stay valid until the end of the frame.
struct RaycastHit {
    Vec3 point{0.f};                 ///< world position, metres
    Vec3 normal{0.f};                ///< unit surface normal at the hit, facing the ray
    float distance = 0.f;            ///< from the ray origin along its direction, metres
    Collider* collider = nullptr;    ///< check `collider->isTrigger`: triggers are hit too
    Transform* transform = nullptr;  ///< the hit collider's transform
    Rigidbody* rigidbody = nullptr;  ///< the rigid body the hit collider moves with, or null
    int triangleIndex = -1;          ///< mesh colliders: the triangle hit

    SceneObject* object() const;
};

}  // namespace engine::physics
