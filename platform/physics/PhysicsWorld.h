#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/MathUtil.h"
#include "platform/core/Service.h"
#include "platform/physics/RaycastHit.h"

namespace engine::physics {

class CharacterMover;
class Collider;
class Rigidbody;

/// The physics service: one Bullet dynamics world per engine World. Add it with
/// `world.addService(std::make_unique<engine::physics::PhysicsWorld>())`.
///
/// Each fixed step the World hands over (`onPhysicsStep`), it poses static and kinematic bodies from
/// their transforms, applies pending forces, steps Bullet exactly once with that step (no substeps of
/// its own), writes dynamic bodies back to their transforms, and then reports trigger and collision
/// changes to components. Nothing changes the Bullet world while Bullet runs: pairs are gathered after
/// the step and dispatched from a buffer, so report handlers may disable colliders, ignore pairs,
/// remove objects or cast rays.
///
/// Queries answer from the state of the last step, except that colliders enabled since then and
/// CharacterMover moves are visible at once. Queries allocate nothing.
class PhysicsWorld : public Service {
public:
    struct Impl;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The first step also takes in colliders and rigid bodies that were enabled before this
    /// service was added (see adoptExisting).
    void onPhysicsStep(World& world, float fixedDeltaTime) override;
    /// While a scene unloads, removed colliders report no exits.
    void onSceneUnloading(World& world) override;
    void onSceneLoaded(World& world) override;
    /// A collider moved under (or out from under) a rigid body somewhere above it joins or leaves that
    /// body at the next step.
    void onHierarchyChanged(World& world, SceneObject& object) override;

    // ---- queries ----
    /// Nearest hit along the ray within `maxDistance` on the layers of `layerMask`; triggers included.
    /// A ray that starts inside a collider does not hit that collider. `direction` need not be unit
    /// length; a zero direction hits nothing.
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 std::uint32_t layerMask = kAllLayers) const;
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                 std::uint32_t layerMask = kAllLayers) const;
    /// Nearest hit on the segment from `from` to `to`.
    bool linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, std::uint32_t layerMask = kAllLayers) const;
    bool linecast(const Vec3& from, const Vec3& to, std::uint32_t layerMask = kAllLayers) const;
    /// Every hit along the ray, nearest first, into `hits`; answers how many were written (at most
    /// hits.size(); farther hits beyond that are dropped).
    int raycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> hits, float maxDistance = kInfinity,
                   std::uint32_t layerMask = kAllLayers) const;
    /// Sweeps a sphere of `radius` along the ray; the nearest collider it would touch, triggers included.
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers) const;
    /// Colliders touching or inside the sphere, triggers included, into `out`; answers how many were
    /// written (at most out.size()).
    int overlapSphere(const Vec3& centre, float radius, std::span<Collider*> out,
                      std::uint32_t layerMask = kAllLayers) const;
    bool checkSphere(const Vec3& centre, float radius, std::uint32_t layerMask = kAllLayers) const;

    // ---- pairs and layers ----
    /// Stops (or with `ignore` false, restores) collisions and reports between two colliders. An
    /// ignored pair hears nothing more, not even a trigger exit. Lasts while both colliders exist.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    /// Census: "physics bodies", "physics collision objects" (Bullet's), "ignored collision pairs",
    /// "overlapping pairs", "touching pairs".
    void addCensus(CensusFigures& out) const override;
    /// The layer collision matrix (every pair collides by default). Affects contacts, trigger
    /// reports and CharacterMover sweeps, not ray casts (those use their own mask).
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    /// Registers the enabled colliders and rigid bodies already in the world's scene, for a service
    /// added after objects were created. Those enabled later register themselves.
    void adoptExisting(World& world);

    Vec3 gravity() const;
    void setGravity(const Vec3& metresPerSecondSquared);

    /// Bodies in the Bullet world (statics, triggers, movers and rigid bodies).
    std::size_t bodyCount() const;
    std::uint64_t stepCount() const;

    Impl& impl() { return *m_impl; }
    const Impl& impl() const { return *m_impl; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterMover;

    void addCollider(Collider& collider);
    /// With `reportExit`, colliders that overlapped it hear onTriggerExit at once.
    void removeCollider(Collider& collider, bool reportExit);
    void addRigidbody(Rigidbody& body);
    void removeRigidbody(Rigidbody& body);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine::physics
