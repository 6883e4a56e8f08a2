#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Registry.h"

namespace engine::physics {

class PhysicsWorld;
struct Access;
struct Body;

/// How addForce reads its vector.
enum class ForceMode {
    Force,           ///< newtons, acting over one physics step (dv = F / m * step)
    Acceleration,    ///< m/s², over one physics step, mass ignored
    Impulse,         ///< newton-seconds, at once (dv = J / m)
    VelocityChange,  ///< m/s, at once, mass ignored
};

/// Makes its object (and the non-trigger colliders on it and its children, down to the next
/// Rigidbody) one body moved by the physics simulation, or by its transform when kinematic.
/// The body's centre of mass is its object's origin. Field changes take effect at the next step;
/// forces are applied at the next step. A body with no solid collider is not simulated.
class Rigidbody : public Component {
public:
    float mass = 1.f;           ///< kilograms; values at or below zero are treated as 0.001
    float drag = 0.f;           ///< linear damping, 1/s
    float angularDrag = 0.05f;  ///< angular damping, 1/s
    bool isKinematic = false;   ///< moved only by its transform; pushes others, feels no forces
    bool useGravity = true;
    bool freezeRotation = false;  ///< the simulation never turns it

    Vec3 velocity() const;
    void setVelocity(const Vec3& metresPerSecond);
    /// Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& radiansPerSecond);

    /// Ignored on kinematic bodies. Forces of several calls within one step add up.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `centre` with `force` scaled by (1 - distance / radius), nothing at
    /// or beyond `radius` (a radius of zero or less pushes with the full force at any distance).
    /// The distance is measured to the body's origin; `upwardsModifier` lowers the centre by that
    /// many metres, lifting bodies more. Ignored on kinematic bodies.
    void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;
    ~Rigidbody() override;

    static void describe(Describe<Rigidbody>& d);

private:
    friend class physics::PhysicsWorld;
    friend struct physics::Access;

    physics::PhysicsWorld* m_physics = nullptr;
    physics::Body* m_body = nullptr;
    Vec3 m_pendingForce{0.f};           // newtons for the next step
    Vec3 m_pendingVelocityChange{0.f};  // m/s at the next step
    Vec3 m_velocity{0.f};               // kept while there is no simulated body
    Vec3 m_angularVelocity{0.f};
};

}  // namespace engine::physics
