#include "platform/physics/CharacterMover.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine::physics {

using SweepHit = PhysicsWorld::Impl::SweepHit;

ColliderShape CharacterMover::shape() const {
    const Vec3 signedScale = transform().lossyScale();
    const Vec3 scale = glm::abs(signedScale);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.axis = 1;
    s.radius = std::max(std::abs(radius) * std::max(scale.x, scale.z), 1e-3f);
    s.height = std::abs(height) * scale.y;
    s.center = center * signedScale;
    return s;
}

bool CharacterMover::shapeInputs(ShapeInputs& out) const {
    out = ShapeInputs{{radius, height, center.x, center.y, center.z}};
    return true;
}

namespace {

// One move attempt from a capsule centre; see CharacterMover::move for the phases.
struct MoveSolver {
    physics::PhysicsWorld::Impl& impl;
    Body& body;
    float gap;
    float walkableY;  // smallest normal.y that still counts as ground

    std::uint8_t classify(const Vec3& n) const {
        if (n.y >= walkableY) return CharacterMover::Below;
        if (n.y <= -walkableY) return CharacterMover::Above;
        return CharacterMover::Sides;
    }

    // Collide-and-slide: moves as far as possible, then along the surface hit, a few times.
    // With `walking`, surfaces too steep to stand on act as vertical walls, so they cannot be climbed.
    Vec3 slide(Vec3 p, Vec3 motion, bool walking, std::uint8_t& flags) const {
        Vec3 previousNormal{0.f};
        for (int iteration = 0; iteration < 5; ++iteration) {
            const float length = glm::length(motion);
            if (length < 1e-6f) break;
            const Vec3 dir = motion / length;
            SweepHit hit;
            if (!impl.sweepMover(body, p, p + motion, hit)) {
                p += motion;
                break;
            }
            const float travel = std::max(0.f, hit.fraction * length - gap);
            p += dir * travel;
            Vec3 n = hit.normal;
            flags |= classify(n);
            Vec3 rest = dir * (length - travel);
            if (walking && n.y < walkableY) {
                const Vec3 flat{n.x, 0.f, n.z};
                const float flatLength = glm::length(flat);
                if (flatLength < 1e-4f) break;
                n = flat / flatLength;
            }
            rest -= glm::dot(rest, n) * n;
            if (iteration > 0 && glm::dot(rest, previousNormal) < 0.f) {
                // Wedged between two surfaces: only the line along both remains.
                const Vec3 crease = glm::cross(previousNormal, n);
                const float creaseLength = glm::length(crease);
                if (creaseLength < 1e-4f) break;
                rest = crease / creaseLength * glm::dot(rest, crease / creaseLength);
            }
            previousNormal = n;
            motion = rest;
        }
        return p;
    }

    struct Result {
        Vec3 centre{0.f};
        std::uint8_t flags = 0;
        bool grounded = false;
    };

    Result attempt(const Vec3& start, const Vec3& horizontal, float vertical, float stepUp) const {
        Result r;
        Vec3 p = start;
        float lifted = 0.f;
        if (stepUp > 0.f) {
            SweepHit hit;
            const Vec3 up{0.f, stepUp, 0.f};
            lifted = impl.sweepMover(body, p, p + up, hit) ? std::max(0.f, hit.fraction * stepUp - gap) : stepUp;
            p.y += lifted;
        }
        p = slide(p, horizontal, true, r.flags);
        if (vertical > 0.f) p = slide(p, {0.f, vertical, 0.f}, false, r.flags);

        // Settle: undo the lift and apply the fall, probing a little further so that standing
        // still on the ground still finds it.
        const float down = lifted + std::max(0.f, -vertical);
        const float probe = down + 2.f * gap;
        SweepHit hit;
        if (impl.sweepMover(body, p, p - Vec3(0.f, probe, 0.f), hit)) {
            const float travel = std::max(0.f, hit.fraction * probe - gap);
            p.y -= travel;
            if (hit.normal.y >= walkableY) {
                r.flags |= CharacterMover::Below;
                r.grounded = true;
            } else {
                // Too steep to stand on: the rest of the fall slides down along it.
                r.flags |= CharacterMover::Sides;
                const float rest = std::max(0.f, down - travel);
                if (rest > 0.f) {
                    Vec3 along{0.f, -rest, 0.f};
                    along -= glm::dot(along, hit.normal) * hit.normal;
                    p = slide(p, along, false, r.flags);
                }
            }
        } else {
            p.y -= down;
        }
        r.centre = p;
        return r;
    }
};

}  // namespace

std::uint8_t CharacterMover::move(const Vec3& delta) {
    Transform& t = transform();
    const float dt = time().deltaTime;
    if (!isActiveAndEnabled()) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            logf("CharacterMover.move on '{}' ignored: the mover is disabled or its object inactive", object().path());
        }
        return 0;
    }
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) {
        logf("CharacterMover.move on '{}' ignored: the displacement is not finite", object().path());
        return 0;
    }
    physics::PhysicsWorld* world = Access::physics(*this);
    Body* body = Access::body(*this);
    if (!world || !body) {
        t.setPosition(t.position() + delta);
        m_flags = 0;
        m_grounded = false;
        m_velocity = dt > 0.f ? delta / dt : vec3::zero;
        return 0;
    }
    auto& impl = world->impl();
    const ColliderShape desc = shape();
    if (!nearlySameShape(desc, body->desc)) impl.rebuildSingle(*body, desc);  // a changed size counts at once
    if (!body->object) return 0;

    const Quat rotation = t.rotation();
    const Vec3 offset = rotation * desc.center;
    const Vec3 start = t.position() + offset;
    MoveSolver solver{impl, *body, std::max(skinWidth, 1e-4f),
                      std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)))};
    // Never start inside something: a teleport or a spawn may have left the capsule overlapping.
    const Vec3 from = impl.depenetrate(*body, start, solver.gap);

    const Vec3 horizontal{delta.x, 0.f, delta.z};
    const bool walking = glm::length(horizontal) > 1e-6f;
    const float stepUp = m_grounded && walking ? std::max(stepOffset, 0.f) : 0.f;
    MoveSolver::Result r = solver.attempt(from, horizontal, delta.y, stepUp);
    if (stepUp > 0.f && !r.grounded) {
        // Stepping up led nowhere to stand (off a ledge, onto a steep face): move without it.
        r = solver.attempt(from, horizontal, delta.y, 0.f);
    }

    impl.placeMover(*body, r.centre);
    t.setPosition(r.centre - offset);
    body->lastPosition = t.position();
    body->lastRotation = rotation;
    m_flags = r.flags;
    m_grounded = r.grounded;
    m_velocity = dt > 0.f ? (r.centre - start) / dt : vec3::zero;
    return r.flags;
}

void CharacterMover::describe(Describe<CharacterMover>& d) {
    describeCollider(d);
    d.field("radius", &CharacterMover::radius)
        .field("height", &CharacterMover::height)
        .field("center", &CharacterMover::center)
        .field("stepOffset", &CharacterMover::stepOffset)
        .field("slopeLimit", &CharacterMover::slopeLimit)
        .field("skinWidth", &CharacterMover::skinWidth);
}

}  // namespace engine::physics
