// Ray, line, sphere and mover queries of PhysicsWorld. Every query keeps its state on the stack:
// nothing here allocates.

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace engine::physics {

// Reads through the collider pointer, so it may be called only while the collider that was hit
// still exists.
SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }

namespace {

// Uses the collider's own layer, not the copy its body keeps from the last sync, so a layer
// changed since then already counts in this test.
bool layerAllowed(const Collider& c, std::uint32_t mask) { return (layerBit(c.layer()) & mask) != 0; }

// Body-level mask test; compound children are tested one by one when they are hit.
bool proxyAllowed(const btBroadphaseProxy* proxy, std::uint32_t mask) {
    const Body* b = bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b) return false;
    // createRigid gives such a body no collider of its own, and its children may sit on different
    // layers. It has to pass here, and addSingleResult then applies the mask to the child that was
    // hit.
    if (b->kind == BodyKind::Rigid) return true;
    return layerAllowed(*b->collider, mask);
}

// Bullet puts the child index of a compound and the triangle index of a mesh in the same field. A
// plain convex shape comes without shape info, which gives -1. Body::colliderAt takes this number
// to find the collider.
int partOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Keeps the nearest accepted hit. Triggers are not filtered out, so a ray stops at one whose layer
// is in the mask.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    Collider* collider = nullptr;
    const Body* body = nullptr;
    int triangle = -1;
    btVector3 normal{0.f, 0.f, 0.f};

    explicit ClosestRay(std::uint32_t m) : mask(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyAllowed(proxy, mask); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Body* b = bodyOf(r.m_collisionObject);
        // Returning the unchanged fraction tells Bullet to go on searching the same stretch of the
        // ray.
        if (!b) return m_closestHitFraction;
        const int part = partOf(r.m_localShapeInfo);
        Collider* c = b->colliderAt(part);
        // The mask is tested before the fraction is lowered, so a child on an unwanted layer does
        // not hide an accepted collider behind it.
        if (!c || !layerAllowed(*c, mask) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        body = b;
        // On a rigid body the part number is a child index, which would be misleading as a
        // triangle index.
        triangle = b->kind == BodyKind::Rigid ? -1 : part;
        // Bullet may report the normal in the object's space. Only the rotation is applied, since
        // a direction must not be shifted by the object's position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Expects `dir` as a unit vector and `length` as the length actually cast, both from prepareRay. A
// fraction of 0.25 on a 40 m ray gives a distance of 10 m and a point 10 m along `dir`.
void fillHit(RaycastHit& hit, const Vec3& origin, const Vec3& dir, float length, float fraction, const Body& body,
             Collider& collider, const btVector3& normal, int triangle) {
    hit.distance = fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = normalizedOrZero(fromBt(normal));
    hit.collider = &collider;
    hit.transform = &collider.transform();
    hit.rigidbody = body.owner;  // the body itself, or the one a trigger rides on
    hit.triangleIndex = triangle;
}

// Normalises a ray; false for a zero or non-finite direction or distance.
bool prepareRay(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& dir, float& length) {
    const float n = glm::length(direction);
    // The comparisons are written as negated "greater than" so that NaN fails them too. On false
    // `dir` and `length` stay unset, so callers must return before reading them.
    if (!(n > 1e-12f) || !std::isfinite(n) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z) || !(maxDistance > 0.f)) {
        return false;
    }
    // Distances then do not depend on how long the caller's vector was: (0, 0, -5) becomes (0, 0,
    // -1).
    dir = direction / n;
    // An infinite maxDistance passes the test above and is cut here, which keeps the ray's end
    // point finite for Bullet.
    length = std::min(maxDistance, kMaxRayLength);
    return true;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask) const {
    Vec3 dir;
    float length;
    if (!prepareRay(origin, direction, maxDistance, dir, length)) return false;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    ClosestRay cb(layerMask);
    m_impl->world.rayTest(from, to, cb);
    // On a miss `hit` is left as the caller passed it.
    if (!cb.collider) return false;
    fillHit(hit, origin, dir, length, cb.m_closestHitFraction, *cb.body, *cb.collider, cb.normal, cb.triangle);
    return true;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           std::uint32_t layerMask) const {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask);
}

// Casts along the unnormalised difference and passes its length as the maximum distance. From (0,
// 0, 0) to (0, 0, 10) the ray is 10 long, and hit.distance counts from `from`.
bool PhysicsWorld::linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, std::uint32_t layerMask) const {
    const Vec3 d = to - from;
    const float length = glm::length(d);
    // Two points that coincide give no direction, so the answer is no hit, even inside a collider.
    if (!(length > 1e-12f)) return false;
    return raycast(from, d, hit, length, layerMask);
}

bool PhysicsWorld::linecast(const Vec3& from, const Vec3& to, std::uint32_t layerMask) const {
    RaycastHit hit;
    return linecast(from, to, hit, layerMask);
}

namespace {

// Fills the caller's span with the nearest hits in order of distance. Hits are not merged by
// collider, so a mesh crossed at two triangles can take two entries.
struct AllRays : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    std::span<RaycastHit> out;
    int count = 0;
    Vec3 origin, dir;
    float length;

    AllRays(std::uint32_t m, std::span<RaycastHit> o, const Vec3& org, const Vec3& d, float len)
        : mask(m), out(o), origin(org), dir(d), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyAllowed(proxy, mask); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Body* b = bodyOf(r.m_collisionObject);
        // Returning 1 keeps the full length of the ray open, so later and farther hits are still
        // reported.
        if (!b || out.empty()) return 1.f;
        const int part = partOf(r.m_localShapeInfo);
        Collider* c = b->colliderAt(part);
        if (!c || !layerAllowed(*c, mask)) return 1.f;
        const float distance = r.m_hitFraction * length;
        // Keep the nearest out.size() hits, sorted, by insertion.
        int at = count;
        while (at > 0 && out[static_cast<std::size_t>(at - 1)].distance > distance) --at;
        // The span is full and this hit is no nearer than the farthest one kept, so it is dropped.
        if (at >= static_cast<int>(out.size())) return 1.f;
        // With room left the shift opens a new slot at `count`; with a full span it overwrites the
        // farthest hit. For distances 2, 5, 9 in a span of three, a new hit at 4 gets `at` 1 and
        // `last` 2, leaving 2, 4, 5.
        const int last = std::min(count, static_cast<int>(out.size()) - 1);
        for (int i = last; i > at; --i) out[static_cast<std::size_t>(i)] = out[static_cast<std::size_t>(i - 1)];
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        fillHit(out[static_cast<std::size_t>(at)], origin, dir, length, r.m_hitFraction, *b, *c, n,
                b->kind == BodyKind::Rigid ? -1 : part);
        count = std::min(count + 1, static_cast<int>(out.size()));
        m_collisionObject = r.m_collisionObject;
        return 1.f;  // keep going: every hit counts
    }
};

// The sweep counterpart of ClosestRay. It also keeps the contact point, because the swept shape
// touches away from its centre and the point cannot be derived from the fraction.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    std::uint32_t mask;
    Collider* collider = nullptr;
    const Body* body = nullptr;
    btVector3 point{0.f, 0.f, 0.f}, normal{0.f, 0.f, 0.f};

    explicit ClosestSweep(std::uint32_t m) : mask(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyAllowed(proxy, mask); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const Body* b = bodyOf(r.m_hitCollisionObject);
        if (!b) return m_closestHitFraction;
        Collider* c = b->colliderAt(partOf(r.m_localShapeInfo));
        if (!c || !layerAllowed(*c, mask) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        body = b;
        // Despite the field's name Bullet gives this point in world space, so it is not
        // transformed.
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Collects distinct colliders from the contact points Bullet reports. Their order is the order of
// discovery, not of distance.
struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    std::uint32_t mask;
    const btCollisionObject* probe;
    std::span<Collider*> out;
    int count = 0;

    SphereOverlap(std::uint32_t m, const btCollisionObject* p, std::span<Collider*> o) : mask(m), probe(p), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != probe && proxyAllowed(proxy, mask);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the shapes; zero, an exact touch, counts as
        // overlap.
        if (cp.getDistance() > 0.f) return 0.f;
        // Bullet may hand over the two objects in either order, so the side that is not the probe
        // has to be found before its index is used.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const Body* b = bodyOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!b) return 0.f;
        Collider* c = b->colliderAt(probeFirst ? index1 : index0);
        if (!c || !layerAllowed(*c, mask)) return 0.f;
        // One collider can yield several contact points, for example from several triangles, but
        // must be listed once.
        for (int i = 0; i < count; ++i) {
            if (out[static_cast<std::size_t>(i)] == c) return 0.f;
        }
        // Once the span is full further colliders are ignored, so the count never exceeds its
        // size.
        if (count < static_cast<int>(out.size())) out[static_cast<std::size_t>(count++)] = c;
        return 0.f;
    }
};

}  // namespace

// Returns how many entries at the front of `hits` were filled, nearest first. The entries after
// them are not touched.
int PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> hits, float maxDistance,
                             std::uint32_t layerMask) const {
    Vec3 dir;
    float length;
    if (hits.empty() || !prepareRay(origin, direction, maxDistance, dir, length)) return 0;
    AllRays cb(layerMask, hits, origin, dir, length);
    m_impl->world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
    return cb.count;
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, std::uint32_t layerMask) const {
    Vec3 dir;
    float length;
    if (!(radius > 0.f) || !prepareRay(origin, direction, maxDistance, dir, length)) return false;
    btSphereShape sphere(radius);
    ClosestSweep cb(layerMask);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * length));
    m_impl->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.collider) return false;
    // hit.distance is how far the sphere's centre travelled. A sphere of radius 0.5 sent straight
    // at a wall 3 m away reports about 2.5. No triangle is given for sweeps.
    fillHit(hit, origin, dir, length, cb.m_closestHitFraction, *cb.body, *cb.collider, cb.normal, -1);
    // fillHit computed the sphere's centre at the moment of impact; the contact point on the
    // surface replaces it.
    hit.point = fromBt(cb.point);
    return true;
}

int PhysicsWorld::overlapSphere(const Vec3& centre, float radius, std::span<Collider*> out,
                                std::uint32_t layerMask) const {
    // The separate finite test is needed because infinity is greater than zero.
    if (out.empty() || !(radius > 0.f) || !std::isfinite(radius)) return 0;
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world, so there is nothing to remove
    // afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    SphereOverlap cb(layerMask, &probe, out);
    // contactTest only reads the world, but Bullet does not declare it const.
    const_cast<btDiscreteDynamicsWorld&>(m_impl->world).contactTest(&probe, cb);
    return cb.count;
}

// One slot is enough to learn whether anything overlaps.
bool PhysicsWorld::checkSphere(const Vec3& centre, float radius, std::uint32_t layerMask) const {
    Collider* one[1];
    return overlapSphere(centre, radius, one, layerMask) > 0;
}

// ---------------------------------------------------------------- the mover's sweeps

namespace {

// Covers the mover's own object and what hangs below it, so carried parts do not stop it. A parent
// or sibling still blocks.
bool inHierarchyOf(const Collider& c, const Collider& self) {
    return &c.object() == &self.object() || c.transform().isChildOf(self.transform());
}

// What blocks a mover: solid colliders that collide with its layer, outside its own hierarchy.
bool blocksMover(const PhysicsWorld::Impl& impl, const Collider& self, const Collider& c) {
    // wantsColliderPair reads the current layers and ignore lists, so a change through
    // ignoreCollision counts from the next sweep, without waiting for a step.
    return !c.isTrigger && &c != &self && impl.wantsColliderPair(self, c) && !inHierarchyOf(c, self);
}

bool moverProxyAllowed(const PhysicsWorld::Impl& impl, const Body& me, const btBroadphaseProxy* proxy) {
    const Body* b = bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b || b == &me || b->kind == BodyKind::Trigger) return false;
    // The parts of a rigid body are tested with blocksMover once one of them is hit.
    if (b->kind == BodyKind::Rigid) return true;
    return blocksMover(impl, *me.collider, *b->collider);
}

struct MoverSweep : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& impl;
    const Body& me;
    // Must be a unit vector, since the normal test below compares a cosine. Moving along (1, 0,
    // 0), a floor normal (0, 1, 0) gives 0 and is passed over, while a wall normal (-1, 0, 0)
    // gives -1 and blocks.
    btVector3 direction;
    PhysicsWorld::Impl::SweepHit& out;
    bool found = false;

    MoverSweep(const PhysicsWorld::Impl& i, const Body& m, const btVector3& d, PhysicsWorld::Impl::SweepHit& o)
        : impl(i), me(m), direction(d), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return moverProxyAllowed(impl, me, proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const Body* b = bodyOf(r.m_hitCollisionObject);
        if (!b) return m_closestHitFraction;
        Collider* c = b->colliderAt(partOf(r.m_localShapeInfo));
        if (!c || !blocksMover(impl, *me.collider, *c)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface we are leaving or gliding along does not block: only one we move into.
        if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;
        // This comes after the filters, so a surface that was passed over never shortens the sweep
        // and a blocking one behind it is still found.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        out.fraction = r.m_hitFraction;
        out.normal = normalizedOrZero(fromBt(n));
        out.collider = c;
        found = true;
        return r.m_hitFraction;
    }
};

// Remembers only the deepest contact with something that blocks the mover, for depenetrate to
// resolve one push at a time.
struct MoverContacts : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl& impl;
    const Body& me;
    float deepest = 0.f;
    Vec3 normal{0.f};

    MoverContacts(const PhysicsWorld::Impl& i, const Body& m) : impl(i), me(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return moverProxyAllowed(impl, me, proxy); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet reports penetration as a negative distance: -0.03 becomes a depth of 0.03. As
        // `deepest` starts at 0, points that merely touch or are apart are rejected at the next
        // line.
        const float depth = -cp.getDistance();
        if (depth <= deepest) return 0.f;
        const bool meFirst = w0->getCollisionObject() == me.object.get();
        const Body* b = bodyOf(meFirst ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!b) return 0.f;
        Collider* c = b->colliderAt(meFirst ? index1 : index0);
        if (!c || !blocksMover(impl, *me.collider, *c)) return 0.f;
        // The manifold normal points from the second object toward the first.
        const Vec3 n = fromBt(cp.m_normalWorldOnB);
        deepest = depth;
        // Turned so that it points from the obstacle to the mover, whichever order Bullet used;
        // moving along it leads out.
        normal = meFirst ? n : -n;
        return 0.f;
    }
};

}  // namespace

bool PhysicsWorld::Impl::sweepMover(const Body& mover, const Vec3& from, const Vec3& to, SweepHit& hit) const {
    // Bullet can sweep only convex shapes, and the cast below relies on this test.
    if (!mover.shape || !mover.shape->isConvex()) return false;
    const btVector3 a = toBt(from), b = toBt(to);
    const btVector3 motion = b - a;
    // A motion shorter than about 1e-7 has no dependable direction to normalise.
    if (motion.length2() < 1e-14f) return false;
    MoverSweep cb(*this, mover, motion.normalized(), hit);
    world.convexSweepTest(static_cast<const btConvexShape*>(mover.shape.get()),
                          btTransform(btQuaternion::getIdentity(), a), btTransform(btQuaternion::getIdentity(), b), cb,
                          0.f);
    return cb.found;
}

// Pushes the mover out of what it overlaps and returns the new centre. The Bullet object ends up
// there too, but the Transform is not written, so that is left to the caller.
Vec3 PhysicsWorld::Impl::depenetrate(Body& mover, const Vec3& centre, float gap) {
    Vec3 p = centre;
    // contactTest works from the object's own pose, so the object must be placed before the first
    // pass and again after each push.
    placeMover(mover, p);
    // Leaving one obstacle can push the mover into another, hence several passes. The limit ends
    // the loop in a space too tight to resolve, where some overlap may remain.
    for (int iteration = 0; iteration < 4; ++iteration) {
        MoverContacts cb(*this, mover);
        world.contactTest(mover.object.get(), cb);
        if (cb.deepest <= 1e-4f || normalizedOrZero(cb.normal) == vec3::zero) break;
        // Goes half the gap beyond the surface: a depth of 0.1 with a gap of 0.02 moves the mover
        // by 0.11.
        p += normalizedOrZero(cb.normal) * (cb.deepest + 0.5f * gap);
        placeMover(mover, p);
    }
    return p;
}

void PhysicsWorld::Impl::placeMover(Body& mover, const Vec3& centre) {
    if (!mover.object) return;
    // A mover keeps the identity rotation, as in poseSingle and sweepMover, so turning its object
    // never tilts the shape.
    const btTransform pose(btQuaternion::getIdentity(), toBt(centre));
    mover.object->setWorldTransform(pose);
    mover.object->setInterpolationWorldTransform(pose);
    // The world does not refresh every box by itself (setForceUpdateAllAabbs is off), so without
    // this other queries would look for the mover at its old place.
    if (mover.inWorld) world.updateSingleAabb(mover.object.get());
}

}  // namespace engine::physics
