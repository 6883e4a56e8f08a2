/*
 * Keeps a body's motion state and queues pushes for the physics step. While a body is in the
 * simulation its velocities are read from Bullet; otherwise the stored members answer. addForce
 * only sums into two pending vectors, and addExplosionForce ends in addForce, so both kinds of
 * push add up there. Enabling registers with the world's physics service, and disabling or
 * destruction leaves it through m_physics.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine::physics {
namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Rigidbody::~Rigidbody() {
    if (m_physics) m_physics->removeRigidbody(*this);
}

void Rigidbody::onEnable() {
    if (auto* physics = world().service<physics::PhysicsWorld>()) physics->addRigidbody(*this);
}

void Rigidbody::onDisable() {
    if (m_physics) m_physics->removeRigidbody(*this);
}

Vec3 Rigidbody::velocity() const {
    if (m_body && m_body->inWorld) return physics::fromBt(m_body->rigid()->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::setVelocity(const Vec3& v) {
    // A single NaN handed to the solver would spread to positions and contacts, so the old
    // velocity is kept instead.
    if (!finite(v)) {
        logf("Rigidbody on '{}': setVelocity ignored, the vector is not finite", object().path());
        return;
    }
    // Stored for kinematic and unsimulated bodies too; velocity() returns this copy only while no
    // body is in the world.
    m_velocity = v;
    if (m_body && m_body->inWorld && !m_body->kinematic) {
        m_body->rigid()->setLinearVelocity(physics::toBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, so it is woken here or it would
        // stay put.
        m_body->rigid()->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (m_body && m_body->inWorld) return physics::fromBt(m_body->rigid()->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!finite(w)) {
        logf("Rigidbody on '{}': setAngularVelocity ignored, the vector is not finite", object().path());
        return;
    }
    m_angularVelocity = w;
    if (m_body && m_body->inWorld && !m_body->kinematic) m_body->rigid()->setAngularVelocity(physics::toBt(w));
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    if (!finite(force)) {
        logf("Rigidbody on '{}': addForce ignored, the vector is not finite", object().path());
        return;
    }
    // The floor keeps the impulse division finite. With mass 2, an Impulse of 10 queues 5 m/s, and
    // an Acceleration of 10 queues 20 N.
    const float m = std::max(mass, 0.001f);
    switch (mode) {
        case ForceMode::Force: m_pendingForce += force; break;
        case ForceMode::Acceleration: m_pendingForce += force * m; break;
        case ForceMode::Impulse: m_pendingVelocityChange += force / m; break;
        case ForceMode::VelocityChange: m_pendingVelocityChange += force; break;
    }
}

void Rigidbody::addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic) return;
    if (!std::isfinite(force) || !finite(centre) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
        logf("Rigidbody on '{}': addExplosionForce ignored, an argument is not finite", object().path());
        return;
    }
    const Vec3 position = transform().position();
    const float distance = glm::length(position - centre);
    float falloff = 1.f;
    if (radius > 0.f) {
        // Leaving here also keeps the falloff from turning negative and pulling bodies inwards.
        // Inside, radius 10 at distance 4 gives 0.6.
        if (distance >= radius) return;
        falloff = 1.f - distance / radius;
    }
    // The push comes from a centre lowered by the modifier, so bodies are lifted as well as thrown.
    const Vec3 away = position - (centre - Vec3(0.f, upwardsModifier, 0.f));
    const float length = glm::length(away);
    // A body right at the lowered centre has no direction to normalise, so it goes straight up.
    const Vec3 direction = length > 1e-6f ? away / length : vec3::up;
    addForce(direction * (force * falloff), mode);
}

void Rigidbody::describe(Describe<Rigidbody>& d) {
    d.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("freezeRotation", &Rigidbody::freezeRotation);
}

}  // namespace engine::physics
