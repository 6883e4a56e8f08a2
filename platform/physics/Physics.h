#pragma once

#include <cstdint>
#include <span>

#include "platform/physics/RaycastHit.h"

namespace engine::physics {

class Collider;
class PhysicsWorld;

/// Class-wide access to the current world's physics service, the way game code casts rays:
/// `if (Physics::raycast(origin, vec3::down, hit, 10.f, groundMask)) ...`.
/// Without a current world or without a physics service every query hits nothing (and says so in
/// the log once).
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = physics::kAllLayers;
    static constexpr float kInfinity = physics::kInfinity;

    /// The current world's physics service, or null.
    static physics::PhysicsWorld* world();

    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kAllLayers);
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kAllLayers);
    static bool linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, std::uint32_t layerMask = kAllLayers);
    static bool linecast(const Vec3& from, const Vec3& to, std::uint32_t layerMask = kAllLayers);
    static int raycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> hits,
                          float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers);
    static bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers);
    static int overlapSphere(const Vec3& centre, float radius, std::span<Collider*> out,
                             std::uint32_t layerMask = kAllLayers);
    static bool checkSphere(const Vec3& centre, float radius, std::uint32_t layerMask = kAllLayers);
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
};

}  // namespace engine::physics
