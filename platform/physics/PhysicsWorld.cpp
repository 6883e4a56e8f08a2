#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/MeshData.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace engine::physics {
namespace {

constexpr float kMinSize = 1e-4f;  // metres; smaller shapes break Bullet's margins
// How far a moving body's broadphase box reaches beyond its shape, metres. Bullet looks for new pairs
// of a moving body whenever its shape leaves that box, against everything the box overlaps; with
// Bullet's own 5 cm every agent walking at a few m/s did so at every step, and a detection sphere
// of 30 m overlaps much. A metre lets a walker go several steps between looks. Pairs are still
// decided by their shapes, so only the work changes. (Bullet keeps this margin for the process.)
constexpr float kBroadphaseMargin = 1.f;

// The user pointer is set by rebuildSingle and addChild. The compound of a rigid body gets none,
// so it yields null here.
Collider* colliderOfShape(const btCollisionShape* s) {
    return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr;
}

// Compound children of rigid bodies are filtered one by one here, since the body-level filter
// cannot tell which child of a compound meets the other object.
bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    Collider* a = colliderOfShape(s0);
    Collider* b = colliderOfShape(s1);
    // A shape without a collider cannot be judged, so the pair goes on. gatherPairs checks the
    // colliders again before anything is reported.
    if (!a || !b) return true;
    PhysicsWorld* w = Access::physics(*a);
    // The callback is shared by the whole process, so the world is found through the colliders. A
    // pair whose two sides do not belong to one world is left alone.
    if (!w || w != Access::physics(*b)) return true;
    return w->impl().wantsColliderPair(*a, *b);
}

bool nearlyEqual(const Vec3& a, const Vec3& b, float tolerance) {
    const Vec3 d = a - b;
    return glm::dot(d, d) <= tolerance * tolerance;
}

// Equal to the last bit (a -0 differs from a 0): values that give the very same transform when set.
template <class T>
bool sameBits(const T& a, const T& b) {
    // Bit equality on purpose: a value written back unchanged must not wake the body, and -0 or NaN differ.
    return std::memcmp(&a, &b, sizeof(T)) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

// A quaternion and its negative describe the same rotation, hence the absolute value.
bool nearlyEqual(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) >= 1.f - 1e-7f; }

bool nearlyEqual(const btTransform& a, const btTransform& b) {
    // The first limit applies to a squared length, so origins up to 1e-5 apart count as equal.
    return (a.getOrigin() - b.getOrigin()).length2() <= 1e-10f &&
           std::abs(a.getRotation().dot(b.getRotation())) >= 1.f - 1e-7f;
}

bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& d, ShapeStorage& storage, bool convexOnly) {
    switch (d.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(toBt(glm::max(d.halfExtents, Vec3(kMinSize))));
        case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(d.radius, kMinSize));
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(d.radius, kMinSize);
            const float straight = d.height - 2.f * r;
            if (straight <= kMinSize) return std::make_unique<btSphereShape>(r);
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
            return std::make_unique<btCapsuleShape>(r, straight);
        }
        case ColliderShape::Kind::Mesh: {
            if (!d.mesh || d.mesh->empty()) return nullptr;
            const MeshData& mesh = *d.mesh;
            if (d.convex || convexOnly) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vec3& p : mesh.positions) hull->addPoint(toBt(p * d.meshScale), false);
                hull->recalcLocalAabb();
                return hull;
            }
            storage.vertices.resize(mesh.positions.size() * 3);
            for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
                const Vec3 p = mesh.positions[i] * d.meshScale;
                storage.vertices[3 * i] = p.x;
                storage.vertices[3 * i + 1] = p.y;
                storage.vertices[3 * i + 2] = p.z;
            }
            storage.indices.assign(mesh.indices.begin(),
                                   mesh.indices.begin() + static_cast<std::ptrdiff_t>(mesh.triangleCount() * 3));
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(mesh.triangleCount());
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(storage.indices.data());
            part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
            part.m_numVertices = static_cast<int>(mesh.positions.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(storage.vertices.data());
            part.m_vertexStride = 3 * static_cast<int>(sizeof(btScalar));
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            storage.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
            storage.meshInterface->addIndexedMesh(part, PHY_INTEGER);
            return std::make_unique<btBvhTriangleMeshShape>(storage.meshInterface.get(), true);
        }
    }
    return nullptr;
}

// Calls `fn` on every enabled component of the object, tolerating components added meanwhile.
template <class Fn>
void forEachEnabled(SceneObject& object, Fn&& fn) {
    // Indexing and re-reading the size on each turn keeps the loop valid when a handler adds a
    // component and the vector reallocates.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->isActiveAndEnabled()) fn(*c);
    }
}

}  // namespace

// ---------------------------------------------------------------- filters

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const Body* ba = bodyOf(a);
    const Body* bb = bodyOf(b);
    // Asked for pairs the broadphase already holds, so a pair that has become unwanted since it
    // was found is still refused. An object without a Body never collides.
    return ba && bb && m_impl.wantsPair(*ba, *bb);
}

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const Body* ba = bodyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Body* bb = bodyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    // A pair refused here never enters Bullet's cache and is not offered again while the boxes
    // stay as they are. Code that makes a pair acceptable later has to offer it itself, as
    // refindPairs does.
    return ba && bb && m_impl.mayPair(*ba, *bb);
}

// The smaller id goes into the upper half, so the order of the arguments does not matter: ids 7
// and 3 give (3 << 32) | 7 either way. Ids must fit in 32 bits for keys to be unique.
std::uint64_t PhysicsWorld::Impl::pairKey(const Collider& a, const Collider& b) {
    const std::uint64_t ia = Access::id(a), ib = Access::id(b);
    return ia < ib ? (ia << 32) | ib : (ib << 32) | ia;
}

bool PhysicsWorld::Impl::bodiesMayMeet(const Body& a, const Body& b) const {
    if (&a == &b) return false;
    if (a.owner && a.owner == b.owner) return false;  // parts of one rigid body
    // A trigger needs one side that can move, since two fixed bodies cannot start or stop
    // overlapping by simulation. Solid pairs need a side for which dynamic() holds.
    if (a.kind == BodyKind::Trigger || b.kind == BodyKind::Trigger) return a.moving || b.moving;
    return a.dynamic() || b.dynamic();
}

bool PhysicsWorld::Impl::wantsPair(const Body& a, const Body& b) const {
    if (!bodiesMayMeet(a, b)) return false;
    const Collider* ca = a.single();
    const Collider* cb = b.single();
    // Two single-collider bodies can be decided completely here, without waiting for the per-part
    // filter.
    if (ca && cb) return wantsColliderPair(*ca, *cb);
    return true;  // compound parts are filtered one by one in childPairAllowed
}

bool PhysicsWorld::Impl::mayPair(const Body& a, const Body& b) const {
    // Bullet asks for every box a moving body's box overlaps, and a detection sphere's box holds a
    // whole crowd: the layers kept on the bodies turn most of those away before any collider is read.
    // A layer changed since the last step may be stale here; a pair turned away by it is offered
    // again once the change is synced (refindPairs).
    const int la = singleLayer(a), lb = singleLayer(b);
    if (la >= 0 && lb >= 0 && !(layerMatrix[la & 31] & layerBit(lb))) return false;
    // Large trigger spheres overlap everything near them, and most of those pairs were ignored at
    // their first report or are on layers that do not collide: turning them away here keeps them out
    // of Bullet's pair cache and narrow phase altogether. Compounds of many parts are left to the
    // per-part filter rather than tried part by part on every box re-fit.
    constexpr std::size_t kMaxPartPairs = 16;
    const Collider* ca = a.single();
    const Collider* cb = b.single();
    const std::size_t na = ca ? 1 : a.children.size();
    const std::size_t nb = cb ? 1 : b.children.size();
    // A compound of a part or a few (a walker's offset capsule) is turned away by its parts' layers
    // as kept at the last sync, as a single collider is above, before the colliders are read.
    if ((la < 0 || lb < 0) && na * nb <= kMaxPartPairs && !(layersMet(a) & layersHeld(b))) return false;
    if (!bodiesMayMeet(a, b)) return false;
    if (ca && cb) return wantsColliderPair(*ca, *cb);
    if (na * nb > kMaxPartPairs) return true;
    for (std::size_t i = 0; i < na; ++i) {
        const Collider& x = ca ? *ca : *a.children[i].collider;
        for (std::size_t j = 0; j < nb; ++j) {
            if (wantsColliderPair(x, cb ? *cb : *b.children[j].collider)) return true;
        }
    }
    return false;
}

bool BroadphaseSorter::setApart(const void* clientObject) const {
    const Body* b = bodyOf(static_cast<const btCollisionObject*>(clientObject));
    return b && m_impl.setApart(*b);
}

void BroadphaseSorter::meeters(std::vector<btBroadphaseProxy*>& out) const {
    const std::uint32_t met = m_impl.layersMetApart();
    if (!met) return;
    for (const auto& b : m_impl.bodies) {
        if (!b->inWorld || !b->object) continue;
        btBroadphaseProxy* proxy = b->object->getBroadphaseHandle();
        if (proxy && !m_impl.broadphase.isApart(proxy) && (PhysicsWorld::Impl::layersHeld(*b) & met))
            out.push_back(proxy);
    }
}

bool PhysicsWorld::Impl::setApart(const Body& b) const {
    if (!splitApartLayers || b.kind == BodyKind::Rigid) return false;
    const int layer = b.layer & 31;
    return layer != 0 && !(layerMatrix[layer] & layerBit(0));
}

std::uint32_t PhysicsWorld::Impl::layersMetApart() const {
    std::uint32_t met = 0;
    for (int layer = 1; layer < 32; ++layer) {
        if (!(layerMatrix[layer] & layerBit(0))) met |= layerMatrix[layer];
    }
    return met;
}

void PhysicsWorld::Impl::resortInBroadphase(Body& b) {
    if (!b.inWorld || !b.object || !b.object->getBroadphaseHandle()) return;
    if (broadphase.isApart(b.object->getBroadphaseHandle()) == setApart(b)) return;
    removeFromWorld(b);
    addToWorld(b);
}

std::uint32_t PhysicsWorld::Impl::layersHeld(const Body& b) {
    const int single = singleLayer(b);
    if (single >= 0 || b.kind != BodyKind::Rigid) return layerBit(single & 31);
    std::uint32_t bits = 0;
    for (const Body::Child& ch : b.children) bits |= layerBit(ch.layer & 31);
    return bits;
}

std::uint32_t PhysicsWorld::Impl::layersMet(const Body& b) const {
    const int single = singleLayer(b);
    if (single >= 0 || b.kind != BodyKind::Rigid) return layerMatrix[single & 31];
    std::uint32_t bits = 0;
    for (const Body::Child& ch : b.children) bits |= layerMatrix[ch.layer & 31];
    return bits;
}

bool PhysicsWorld::Impl::wantsColliderPair(const Collider& a, const Collider& b) const {
    const int la = a.layer() & 31, lb = b.layer() & 31;
    // Reading one row is enough because setLayerCollision writes both directions. The mask in the
    // line above keeps the index inside the table.
    if (!(layerMatrix[la] & layerBit(lb))) return false;
    return !ignoring(a, b);
}

bool PhysicsWorld::Impl::ignoring(const Collider& a, const Collider& b) {
    const std::vector<Collider*>& la = Access::ignoring(a);
    const std::vector<Collider*>& lb = Access::ignoring(b);
    // Both colliders list each other, so one empty list already proves that the pair is not
    // ignored.
    if (la.empty() || lb.empty()) return false;
    // Either list holds the answer, so the shorter one is searched. The binary search relies on
    // the order by address that ignoreCollision maintains.
    const bool aShorter = la.size() <= lb.size();
    const std::vector<Collider*>& list = aShorter ? la : lb;
    Collider* other = const_cast<Collider*>(aShorter ? &b : &a);
    return std::binary_search(list.begin(), list.end(), other);
}

// Walks from the collider's own object to the root and returns the nearest rigid body registered
// with this world. One that is not registered here is passed over and the search continues above
// it.
Rigidbody* PhysicsWorld::Impl::registeredRigidbodyAbove(Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        Rigidbody* r = t->object().getComponent<Rigidbody>();
        if (r && Access::physics(*r) == &owner) return r;
    }
    return nullptr;
}

// ---------------------------------------------------------------- construction

PhysicsWorld::Impl::Impl(PhysicsWorld& o)
    : owner(o),
      dispatcher(&config, *this),
      broadphaseSorter(*this),
      broadphase(broadphaseSorter),
      world(&dispatcher, &broadphase, &solver, &config),
      broadphaseFilter(*this) {
    world.setGravity(toBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&broadphaseFilter);
    gDbvtMargin = kBroadphaseMargin;
    // Static bodies sleep and are re-bounded only when they move; see poseSingle.
    world.setForceUpdateAllAabbs(false);
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
    gCompoundChildShapePairCallback = &childPairAllowed;
    gCompoundCompoundChildShapePairCallback = &childPairAllowed;
}

// Components can outlive the world, so their back pointers are cleared here. Otherwise a later
// unregistration would reach into freed bodies.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies) {
        removeFromWorld(*b);
        if (b->kind == BodyKind::Rigid) {
            Access::physics(*b->rigidbody) = nullptr;
            Access::body(*b->rigidbody) = nullptr;
            for (auto& ch : b->children) {
                Access::physics(*ch.collider) = nullptr;
                Access::body(*ch.collider) = nullptr;
            }
            // Parts with an empty mesh have no shape in the compound but are registered like the
            // others, so they need the same clearing.
            for (Collider* c : b->emptyChildren) {
                Access::physics(*c) = nullptr;
                Access::body(*c) = nullptr;
            }
        } else {
            Access::physics(*b->collider) = nullptr;
            Access::body(*b->collider) = nullptr;
        }
    }
    bodies.clear();
}

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

// ---------------------------------------------------------------- bodies

Body& PhysicsWorld::Impl::newBody(BodyKind kind) {
    auto b = std::make_unique<Body>();
    b->kind = kind;
    // The index mirrors the body's position in the vector and lets destroyBody find it without a
    // search. Bodies are allocated one by one, so pointers to them survive growth of the vector.
    b->index = bodies.size();
    bodies.push_back(std::move(b));
    return *bodies.back();
}

// Removes in constant time by moving the last body into the gap: destroying number 1 of five puts
// number 4 in its place. The order of bodies changes, so this must not run inside a loop over
// them. Pointers held by components are the caller's to clear.
void PhysicsWorld::Impl::destroyBody(Body& body) {
    removeFromWorld(body);
    const std::size_t i = body.index;
    if (i + 1 != bodies.size()) {
        std::swap(bodies[i], bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();
}

void PhysicsWorld::Impl::addToWorld(Body& body) {
    // A body without a shape, such as one for an empty mesh, stays registered but outside the
    // simulation.
    if (body.inWorld || !body.shape || !body.object) return;
    if (body.kind == BodyKind::Rigid) {
        world.addRigidBody(body.rigid());
        // Rigid bodies are never put to sleep, so velocity and force changes made by code always
        // take effect.
        body.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        world.addCollisionObject(body.object.get());
        // Statics and triggers are marked asleep, which keeps Bullet from re-fitting their boxes
        // at each step. Their boxes are updated by hand when they move.
        body.object->forceActivationState(body.kind == BodyKind::Mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    body.inWorld = true;
    world.updateSingleAabb(body.object.get());
}

void PhysicsWorld::Impl::removeFromWorld(Body& body) {
    if (!body.inWorld) return;
    if (body.kind == BodyKind::Rigid) {
        world.removeRigidBody(body.rigid());
    } else {
        world.removeCollisionObject(body.object.get());
    }
    body.inWorld = false;
}

// Gives a collider its physical form. A mover always gets its own body, even below a rigid body; a
// solid collider below a rigid body becomes a part of its compound; anything else gets a trigger
// or static body.
void PhysicsWorld::Impl::bind(Collider& c) {
    if (dynamic_cast<CharacterMover*>(&c)) {
        Body& b = newBody(BodyKind::Mover);
        b.collider = &c;
        b.moving = true;
        b.layer = c.layer();
        Access::body(c) = &b;
        rebuildSingle(b, c.shape());
        return;
    }
    Rigidbody* rb = registeredRigidbodyAbove(c);
    if (!c.isTrigger && rb) {
        addChild(*Access::body(*rb), c);
        return;
    }
    Body& b = newBody(c.isTrigger ? BodyKind::Trigger : BodyKind::Static);
    b.collider = &c;
    b.parent = c.transform().parent();
    // A trigger below a rigid body keeps its own body but remembers the owner. It can then report
    // with that rigid body and never pairs with the owner's own parts.
    b.owner = rb;
    b.moving = rb != nullptr;
    b.layer = c.layer();
    Access::body(c) = &b;
    rebuildSingle(b, c.shape());
}

// Removes the physical form but leaves the collider registered with the world, so that bind can
// follow at once. Full removal is up to removeCollider.
void PhysicsWorld::Impl::unbind(Collider& c) {
    Body* b = Access::body(c);
    if (!b) return;
    if (b->kind == BodyKind::Rigid) {
        removeChild(*b, c);
    } else {
        destroyBody(*b);
    }
    Access::body(c) = nullptr;
    Access::childIndex(c) = -1;
}

void PhysicsWorld::Impl::rebuildSingle(Body& b, const ColliderShape& desc) {
    removeFromWorld(b);
    b.object.reset();
    b.shape.reset();
    b.storage = ShapeStorage{};
    b.desc = desc;
    b.shape = buildShape(desc, b.storage, false);
    if (!b.shape) return;  // an empty mesh: registered, but nothing to collide with
    b.shape->setUserPointer(b.collider);
    b.object = std::make_unique<btCollisionObject>();
    b.object->setUserPointer(&b);
    b.object->setCollisionShape(b.shape.get());
    int flags =
        b.kind == BodyKind::Mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (b.kind == BodyKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.object->setCollisionFlags(flags);
    poseSingle(b, true);
    addToWorld(b);
}

void PhysicsWorld::Impl::poseSingle(Body& b, bool force) {
    if (!b.object) return;
    const Transform& t = b.collider->transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    // Exact comparison is intended: an untouched transform costs nothing, and the smallest real
    // change is followed.
    if (!force && position == b.lastPosition && rotation == b.lastRotation) return;
    b.lastPosition = position;
    b.lastRotation = rotation;
    btTransform pose;
    if (b.kind == BodyKind::Mover) {
        // The mover's shape stays upright whatever the transform's rotation, but the offset of its
        // centre does turn with it.
        pose = toBt(position + rotation * b.desc.center, kIdentity);
    } else {
        pose = toBt(position + rotation * b.desc.center, rotation);
    }
    b.object->setWorldTransform(pose);
    b.object->setInterpolationWorldTransform(pose);
    if (b.inWorld) world.updateSingleAabb(b.object.get());
}

// Gives the part's pose relative to the rigid body. For an unrotated body at (10,0,0) and an
// unrotated part at (12,1,0) with centre (0,0.5,0) the result is (2,1.5,0).
btTransform PhysicsWorld::Impl::childLocal(const Body& body, const Collider& c, const ColliderShape& desc) const {
    const Transform& bodyTransform = body.rigidbody->transform();
    const Transform& t = c.transform();
    // A collider on the body's own object gets an exact identity rotation, free of rounding. With
    // a zero centre this is what lets updateMass use the shape directly.
    if (&t == &bodyTransform) return btTransform(btQuaternion::getIdentity(), toBt(desc.center));
    const Quat inverse = glm::inverse(bodyTransform.rotation());
    const Quat relative = inverse * t.rotation();
    const Vec3 offset = inverse * (t.position() - bodyTransform.position());
    return toBt(offset + relative * desc.center, relative);
}

void PhysicsWorld::Impl::addChild(Body& b, Collider& c) {
    Body::Child child;
    child.collider = &c;
    child.parent = c.transform().parent();
    child.layer = c.layer();
    child.desc = c.shape();
    // Parts of a rigid body are always built convex, so a mesh becomes its hull here even if the
    // collider does not ask for one.
    child.shape = buildShape(child.desc, child.storage, true);
    Access::body(c) = &b;
    if (!child.shape) {
        Access::childIndex(c) = -1;  // an empty mesh on a rigid body: nothing to add, but listed
        b.emptyChildren.push_back(&c);
        return;
    }
    child.shape->setUserPointer(&c);
    child.local = childLocal(b, c, child.desc);
    auto* compound = static_cast<btCompoundShape*>(b.shape.get());
    compound->addChildShape(child.local, child.shape.get());
    // The position in children must equal the child index in the compound, because contacts name a
    // part by that number. Both lists are therefore extended together.
    Access::childIndex(c) = static_cast<int>(b.children.size());
    b.children.push_back(std::move(child));
    // Mass and shape are settled before the body is added to the world for the first time.
    updateMass(b);
    if (!b.inWorld) {
        // A body without solid parts is not in the world, and its motion is kept on the Rigidbody
        // meanwhile. The first part brings that motion back.
        btRigidBody* r = b.rigid();
        r->setLinearVelocity(toBt(Access::velocity(*b.rigidbody)));
        r->setAngularVelocity(toBt(Access::angularVelocity(*b.rigidbody)));
        addToWorld(b);
    } else {
        world.updateSingleAabb(b.object.get());
        refindPairs(b);  // the new part may meet what the body's other parts were turned away from
    }
}

void PhysicsWorld::Impl::removeChild(Body& b, Collider& c) {
    const int index = Access::childIndex(c);
    if (index < 0) {
        std::erase(b.emptyChildren, &c);
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= b.children.size() ||
        b.children[static_cast<std::size_t>(index)].collider != &c) {
        return;
    }
    btRigidBody* r = b.rigid();
    if (b.children.size() == 1) {
        // A body with no solid part is not simulated; keep its motion for when it gets one again.
        // It leaves the world before its last shape goes.
        Access::velocity(*b.rigidbody) = fromBt(r->getLinearVelocity());
        Access::angularVelocity(*b.rigidbody) = fromBt(r->getAngularVelocity());
        removeFromWorld(b);
        r->setCollisionShape(b.shape.get());
        b.direct = false;
    }
    auto* compound = static_cast<btCompoundShape*>(b.shape.get());
    // Bullet moves the last child into the freed slot; mirror that so indices keep matching.
    compound->removeChildShapeByIndex(index);
    const auto i = static_cast<std::size_t>(index);
    if (i + 1 != b.children.size()) {
        std::swap(b.children[i], b.children.back());
        Access::childIndex(*b.children[i].collider) = index;
    }
    b.children.pop_back();
    if (!b.children.empty()) {
        updateMass(b);
        if (b.inWorld) world.updateSingleAabb(b.object.get());
    }
}

// Brings shape, mass, inertia and sweep settings in line with the current parts. It has to run
// after parts are added, removed or moved, and after a change of mass, kinematic state or frozen
// rotation.
void PhysicsWorld::Impl::updateMass(Body& b) {
    btRigidBody* r = b.rigid();
    auto* compound = static_cast<btCompoundShape*>(b.shape.get());
    compound->recalculateLocalAabb();
    // One convex part at the body's origin is used directly: Bullet sweeps only convex bodies
    // against tunnelling, and its inertia is exact.
    const bool direct = b.children.size() == 1 && b.children.front().shape->isConvex() &&
                        nearlyEqual(b.children.front().local, btTransform::getIdentity());
    btCollisionShape* shape = direct ? b.children.front().shape.get() : compound;
    if (r->getCollisionShape() != shape) {
        const bool wasIn = b.inWorld;
        // Pairs and cached contacts were made for the old shape, so the body leaves the world
        // before the shape changes and returns afterwards.
        removeFromWorld(b);
        r->setCollisionShape(shape);
        b.direct = direct;
        if (wasIn) addToWorld(b);
    }
    // Bullet takes zero mass to mean that forces cannot move the body, which is what a kinematic
    // body needs. A dynamic one is kept at 0.001 or more so that it does not turn immovable.
    const float mass = b.kinematic ? 0.f : std::max(b.mass, 0.001f);
    btVector3 inertia(0.f, 0.f, 0.f);
    if (mass > 0.f && !b.children.empty()) shape->calculateLocalInertia(mass, inertia);
    r->setMassProps(mass, inertia);
    r->updateInertiaTensor();
    // Fast small bodies (projectiles) would tunnel through thin walls between two steps: sweep them
    // once they move more than half their smallest size in one step.
    if (!b.children.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        const float smallest = std::max(std::min({extent.x(), extent.y(), extent.z()}), kMinSize);
        // With a smallest extent of 0.2 the sweep starts above 0.1 of movement in one step and
        // uses a sphere of radius 0.08, which fits inside the shape.
        r->setCcdMotionThreshold(0.5f * smallest);
        r->setCcdSweptSphereRadius(0.4f * smallest);
    }
    // A zero angular factor stops torques and contacts from turning the body. Rotation it already
    // has must be cleared separately.
    r->setAngularFactor(b.frozen ? 0.f : 1.f);
    if (b.frozen) r->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
}

void PhysicsWorld::Impl::createRigid(Rigidbody& rb) {
    Body& b = newBody(BodyKind::Rigid);
    b.rigidbody = &rb;
    b.owner = &rb;
    b.moving = true;
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    if (!(rb.mass > 0.f)) {
        logf("Rigidbody on '{}': mass {} is not above zero; set a mass in kilograms (using 0.001)", rb.object().path(),
             rb.mass);
    }
    b.frozen = rb.freezeRotation;
    b.gravity = rb.useGravity;
    // No child tree: bodies have few parts, and Bullet's tree ray test allocates on every call.
    b.shape = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, b.shape.get());
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&b);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(rb.useGravity ? toBt(gravity) : btVector3(0.f, 0.f, 0.f));
    body->setCollisionFlags(rb.isKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
    b.drag = std::max(rb.drag, 0.f);
    b.angularDrag = std::max(rb.angularDrag, 0.f);
    body->setDamping(1.f - std::exp(-b.drag), 1.f - std::exp(-b.angularDrag));
    const Transform& t = rb.transform();
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
    const btTransform pose = toBt(b.lastPosition, b.lastRotation);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    b.object = std::move(body);
    Access::physics(rb) = &owner;
    Access::body(rb) = &b;
    updateMass(b);

    // Colliders of the hierarchy that registered before this body now move with it.
    std::vector<Collider*> colliders;
    rb.object().getComponentsInChildren<Collider>(colliders);
    for (Collider* c : colliders) {
        if (!registered(*c)) continue;
        unbind(*c);
        bind(*c);
    }
}

void PhysicsWorld::Impl::destroyRigid(Rigidbody& rb) {
    Body* b = Access::body(rb);
    if (!b) return;
    Access::velocity(rb) = b->inWorld ? fromBt(b->rigid()->getLinearVelocity()) : Access::velocity(rb);
    // Cleared before the colliders are bound again, so that the search upward passes over this
    // body instead of attaching them to it once more.
    Access::physics(rb) = nullptr;
    Access::body(rb) = nullptr;
    // Everything that moved with this body finds its new place: another body above, or static.
    std::vector<Collider*> affected;
    for (auto& ch : b->children) affected.push_back(ch.collider);
    affected.insert(affected.end(), b->emptyChildren.begin(), b->emptyChildren.end());
    // Triggers that ride on this body have bodies of their own and are not among its children, so
    // they are found by owner.
    for (auto& other : bodies) {
        if (other.get() != b && other->owner == &rb && other->collider) affected.push_back(other->collider);
    }
    for (Collider* c : affected) {
        // The list is complete before the first unbind, because unbinding reorders both the
        // children and the bodies.
        unbind(*c);
    }
    // The body goes only after its parts have left it, since removeChild still works on its
    // compound.
    destroyBody(*b);
    for (Collider* c : affected) bind(*c);
}

// Discards the cached collision algorithm and contacts of a pair but keeps the pair itself. Bullet
// builds them anew at the next step and asks the per-part filter again.
void PhysicsWorld::Impl::clearPairCache(Body& a, Body& b) {
    if (!a.inWorld || !b.inWorld) return;
    btBroadphaseProxy* pa = a.object->getBroadphaseHandle();
    btBroadphaseProxy* pb = b.object->getBroadphaseHandle();
    if (!pa || !pb) return;
    if (btBroadphasePair* pair = world.getPairCache()->findPair(pa, pb)) {
        world.getPairCache()->cleanOverlappingPair(*pair, &dispatcher);
    }
}

// Takes the pair out of the cache altogether. It does not return by itself while the two boxes
// simply go on overlapping.
void PhysicsWorld::Impl::removePair(Body& a, Body& b) {
    if (!a.inWorld || !b.inWorld) return;
    btBroadphaseProxy* pa = a.object->getBroadphaseHandle();
    btBroadphaseProxy* pb = b.object->getBroadphaseHandle();
    if (pa && pb) world.getPairCache()->removeOverlappingPair(pa, pb, &dispatcher);
}

// Offers the body again to everything its box overlaps. Needed whenever a filter becomes more
// permissive, because Bullet does not ask twice about a pair it has refused.
void PhysicsWorld::Impl::refindPairs(Body& body) {
    if (!body.inWorld) return;
    btBroadphaseProxy* proxy = body.object->getBroadphaseHandle();
    if (!proxy) return;
    struct Collect : btBroadphaseAabbCallback {
        std::vector<btBroadphaseProxy*>* out = nullptr;
        bool process(const btBroadphaseProxy* p) override {
            out->push_back(const_cast<btBroadphaseProxy*>(p));
            return true;
        }
    } collect;
    proxyScratch.clear();
    collect.out = &proxyScratch;
    // The overlapping proxies are gathered first and paired afterwards, so the tree walk is
    // finished before the pair cache changes.
    broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, collect);
    // addOverlappingPair asks the filter first and keeps a pair that is already there.
    for (btBroadphaseProxy* other : proxyScratch) {
        if (other != proxy) world.getPairCache()->addOverlappingPair(proxy, other);
    }
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addCollider(Collider& c) {
    if (Access::physics(c) == this) return;
    // Zero means that no id was given yet. An existing id is kept, so a collider that is switched
    // off and on again, or was ignored before it registered, has the same pair keys.
    if (!Access::id(c)) Access::id(c) = m_impl->nextId++;
    Access::physics(c) = this;
    m_impl->bind(c);
}

void PhysicsWorld::removeCollider(Collider& c, bool reportExit) {
    if (Access::physics(c) != this) return;
    // The order matters: the collider loses its body and its registration before forgetPairs calls
    // handlers, so a handler already sees it as gone.
    m_impl->unbind(c);
    Access::physics(c) = nullptr;
    m_impl->forgetPairs(c, reportExit);
}

void PhysicsWorld::addRigidbody(Rigidbody& rb) {
    if (Access::physics(rb)) return;
    m_impl->createRigid(rb);
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
    if (Access::physics(rb) != this) return;
    m_impl->destroyRigid(rb);
}

// Removes each record of the collider and tells its former trigger partners that it left. Only the
// partner hears the exit. Solid contacts end silently, as they have no exit report.
void PhysicsWorld::Impl::forgetPairs(Collider& c, bool reportExit) {
    std::vector<Collider*> partners;
    auto drop = [&](std::vector<PairRecord>& list, bool collect) {
        std::erase_if(list, [&](const PairRecord& r) {
            if (r.a != &c && r.b != &c) return false;
            // A pair ignored (or whose layers stopped colliding) since the last step hears nothing.
            if (collect && wantsColliderPair(*r.a, *r.b)) partners.push_back(r.a == &c ? r.b : r.a);
            return true;
        });
    };
    drop(overlaps, true);
    drop(contacts, false);
    // Exits already gathered but not yet dispatched must not be lost with the pair.
    for (std::size_t i = dispatchCursor; i < events.size(); ++i) {
        ReportEvent& e = events[i];
        if (e.record.a != &c && e.record.b != &c) continue;
        if (e.type == ReportEvent::Type::Exit && wantsColliderPair(*e.record.a, *e.record.b)) {
            partners.push_back(e.record.a == &c ? e.record.b : e.record.a);
        }
        // Events are marked rather than erased, because dispatchReports may be walking this list
        // by position at the moment.
        e.type = ReportEvent::Type::Dropped;
    }
    if (!reportExit || suppressReports) return;
    for (Collider* other : partners) {
        // Checked for each partner in turn, since a handler called for an earlier one may have
        // removed it.
        if (registered(*other)) deliverTrigger(ReportEvent::Type::Exit, *other, c);
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::onPhysicsStep(World& world, float dt) {
    Impl& m = *m_impl;
    // Components that existed before the first step are taken in here, once.
    if (!m.adopted) adoptExisting(world);
    // Whatever a scene unload removed is gone by now, even if the load that followed failed.
    m.suppressReports = false;
    m.syncBodies();
    // Zero substeps make Bullet advance by exactly dt in a single step, with no splitting and no
    // time carried over.
    m.world.stepSimulation(dt, 0, dt);
    ++m.steps;
    // Transforms are written before any report goes out, so handlers see the positions after the
    // step.
    m.writeBack();
    m.gatherPairs();
    m.makeEvents();
    m.dispatchReports();
}

void PhysicsWorld::onHierarchyChanged(World&, SceneObject& object) {
    Impl& m = *m_impl;
    m.reparentScratch.clear();
    object.getComponentsInChildren<Collider>(m.reparentScratch);
    // The change is only noted here and handled by syncBodies at the next step. The reference lets
    // a collider that is destroyed in between be skipped.
    for (Collider* c : m.reparentScratch) m.reparented.emplace_back(c);
}

void PhysicsWorld::adoptExisting(World& world) {
    m_impl->adopted = true;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    for (SceneObject* root : world.roots()) {
        root->getComponentsInChildren<Rigidbody>(bodies);
        root->getComponentsInChildren<Collider>(colliders);
    }
    // Bodies first, so that colliders join them at once.
    for (Rigidbody* rb : bodies) {
        if (rb->isActiveAndEnabled()) addRigidbody(*rb);
    }
    for (Collider* c : colliders) {
        if (c->isActiveAndEnabled()) addCollider(*c);
    }
}

// Exits caused by tearing down a scene are not delivered, as their receivers are being removed as
// well.
void PhysicsWorld::onSceneUnloading(World&) { m_impl->suppressReports = true; }
void PhysicsWorld::onSceneLoaded(World&) { m_impl->suppressReports = false; }

void PhysicsWorld::Impl::syncBodies() {
    rebindScratch.clear();
    // Colliders whose ancestors changed: one with a different rigid body above it now moves to it.
    for (const Ref<Collider>& ref : reparented) {
        Collider* c = ref.get();
        if (!c || !registered(*c)) continue;
        const Body* b = Access::body(*c);
        if (b && b->kind != BodyKind::Mover && b->owner != registeredRigidbodyAbove(*c)) rebindScratch.push_back(c);
    }
    reparented.clear();
    // NOLINTNEXTLINE(modernize-loop-convert): callbacks may append, and an index survives reallocation
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Body& b = *bodies[i];
        if (b.kind == BodyKind::Rigid) {
            syncRigid(b);
            continue;
        }
        Collider& c = *b.collider;
        // A flipped trigger flag or a new parent (maybe a new rigid body above) needs a new body.
        if (b.kind != BodyKind::Mover &&
            (c.isTrigger != (b.kind == BodyKind::Trigger) || c.transform().parent() != b.parent)) {
            rebindScratch.push_back(&c);
            continue;
        }
        ShapeInputs inputs;
        const bool known = trackChanges && c.shapeInputs(inputs);
        if (!(known && b.synced.known && b.synced.changes == c.transform().changeCount() &&
              b.synced.inputs == inputs)) {
            const ColliderShape desc = c.shape();
            if (!nearlySameShape(desc, b.desc)) {
                rebuildSingle(b, desc);
            } else {
                poseSingle(b, false);
            }
            b.synced = Body::Synced{c.transform().changeCount(), 0, inputs, known};
        }
        if (c.layer() != b.layer) {
            b.layer = c.layer();
            relayered.push_back(&b);
        }
        if (!b.object && !b.warnedEmpty) {
            b.warnedEmpty = true;
            logf("MeshCollider on '{}' has no triangles: set \"model\" or \"primitive\"", c.object().path());
        }
    }
    // A collider may be listed twice (re-parented and flagged by the loop); keep the first, in order,
    // so that bodies are rebuilt in the same order on every run.
    auto kept = rebindScratch.begin();
    for (auto it = rebindScratch.begin(); it != rebindScratch.end(); ++it) {
        if (std::find(rebindScratch.begin(), kept, *it) == kept) *kept++ = *it;
    }
    rebindScratch.erase(kept, rebindScratch.end());
    for (Collider* c : rebindScratch) {
        unbind(*c);
        bind(*c);
    }
    // The broadphase turned away pairs by the old layers; ask again for those the new ones allow.
    for (Body* b : relayered) {
        resortInBroadphase(*b);
        refindPairs(*b);
    }
    relayered.clear();
}

void PhysicsWorld::Impl::syncRigid(Body& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody* r = b.rigid();
    bool massChanged = false;
    if (rb.isKinematic != b.kinematic) {
        // Bullet keeps kinematic and dynamic bodies in different lists: re-add to switch.
        const bool wasIn = b.inWorld;
        removeFromWorld(b);
        b.kinematic = rb.isKinematic;
        r->setCollisionFlags(b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
        r->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        r->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
        massChanged = true;
        if (wasIn) addToWorld(b);
    }
    if (rb.mass != b.mass || rb.freezeRotation != b.frozen || massChanged) {
        if (!(rb.mass > 0.f) && rb.mass != b.mass) {
            logf("Rigidbody on '{}': mass {} is not above zero; set a mass in kilograms (using 0.001)",
                 rb.object().path(), rb.mass);
        }
        b.mass = rb.mass;
        b.frozen = rb.freezeRotation;
        updateMass(b);
    }
    if (rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        r->setGravity(b.gravity ? toBt(gravity) : btVector3(0.f, 0.f, 0.f));
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        r->setDamping(1.f - std::exp(-std::max(b.drag, 0.f)), 1.f - std::exp(-std::max(b.angularDrag, 0.f)));
    }

    // Children: trigger flag flips leave the compound; changed shapes are rebuilt; moved parts re-placed.
    auto* compound = static_cast<btCompoundShape*>(b.shape.get());
    bool childMoved = false;
    bool childRelayered = false;
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        Body::Child& ch = b.children[i];
        if (ch.collider->isTrigger || ch.collider->transform().parent() != ch.parent) {
            rebindScratch.push_back(ch.collider);
            continue;
        }
        if (ch.collider->layer() != ch.layer) {
            ch.layer = ch.collider->layer();
            childRelayered = true;
        }
        ShapeInputs inputs;
        const bool known = trackChanges && ch.collider->shapeInputs(inputs);
        if (known && ch.synced.known && ch.synced.changes == ch.collider->transform().changeCount() &&
            ch.synced.bodyChanges == rb.transform().changeCount() && ch.synced.inputs == inputs) {
            continue;
        }
        const ColliderShape desc = ch.collider->shape();
        if (!nearlySameShape(desc, ch.desc)) {
            rebindScratch.push_back(ch.collider);  // rebuilt by rebinding after the loop
            continue;
        }
        const btTransform local = childLocal(b, *ch.collider, desc);
        if (!nearlyEqual(local, ch.local)) {
            ch.local = local;
            compound->updateChildTransform(static_cast<int>(i), local, false);
            childMoved = true;
        }
        ch.synced = Body::Synced{ch.collider->transform().changeCount(), rb.transform().changeCount(), inputs, known};
    }
    if (childMoved) {
        compound->recalculateLocalAabb();
        updateMass(b);
    }
    if (childRelayered) relayered.push_back(&b);
    // An empty part that gained a shape (a mesh set at run time) or turned trigger is bound again.
    for (Collider* c : b.emptyChildren) {
        const ColliderShape desc = c->isTrigger ? ColliderShape{} : c->shape();
        if (c->isTrigger || desc.kind != ColliderShape::Kind::Mesh || (desc.mesh && !desc.mesh->empty())) {
            rebindScratch.push_back(c);
        }
    }

    const Transform& t = rb.transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    if (b.kinematic) {
        if (position != b.lastPosition || rotation != b.lastRotation) {
            // Only the world transform: Bullet derives the kinematic velocity from the previous pose.
            r->setWorldTransform(toBt(position, rotation));
            b.lastPosition = position;
            b.lastRotation = rotation;
            if (b.inWorld) world.updateSingleAabb(r);
        }
        Access::pendingForce(rb) = vec3::zero;
        Access::pendingVelocityChange(rb) = vec3::zero;
        b.preStepVelocity = vec3::zero;
        return;
    }
    if (!nearlyEqual(position, b.lastPosition, 1e-4f) || !nearlyEqual(rotation, b.lastRotation)) {
        // Code moved the object: the body jumps there and keeps its velocity.
        const btTransform pose = toBt(position, rotation);
        r->setWorldTransform(pose);
        r->setInterpolationWorldTransform(pose);
        b.lastPosition = position;
        b.lastRotation = rotation;
        if (b.inWorld) world.updateSingleAabb(r);
    }
    Vec3& dv = Access::pendingVelocityChange(rb);
    Vec3& force = Access::pendingForce(rb);
    if (dv != vec3::zero) r->setLinearVelocity(r->getLinearVelocity() + toBt(dv));
    if (force != vec3::zero) r->applyCentralForce(toBt(force));
    dv = vec3::zero;
    force = vec3::zero;
    b.preStepVelocity = fromBt(r->getLinearVelocity());
}

void PhysicsWorld::Impl::writeBack() {
    for (auto& bp : bodies) {
        Body& b = *bp;
        if (b.kind != BodyKind::Rigid || b.kinematic || !b.inWorld) continue;
        const btTransform& pose = b.object->getWorldTransform();
        const Vec3 position = fromBt(pose.getOrigin());
        const Quat rotation = glm::normalize(fromBt(pose.getRotation()));
        Transform& t = b.rigidbody->transform();
        // A body at rest, its transform untouched since this wrote it: writing the same pose again
        // would give the same values, and only make its parts look moved to the next step.
        if (trackChanges && b.written && t.changeCount() == b.writtenChanges && sameBits(position, b.lastPosition) &&
            sameBits(rotation, b.lastRotation)) {
            continue;
        }
        t.setPositionAndRotation(position, rotation);
        b.lastPosition = position;
        b.lastRotation = rotation;
        b.writtenChanges = t.changeCount();
        b.written = true;
    }
}

// Builds this step's lists of overlapping and touching collider pairs from Bullet's manifolds.
// Both end up sorted by key with one record per pair, which makeEvents and the binary searches
// depend on.
void PhysicsWorld::Impl::gatherPairs() {
    overlapsNext.clear();
    contactsNext.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold for bodies that are merely near each other, so one without
        // points is no contact.
        if (points == 0) continue;
        const Body* b0 = bodyOf(m->getBody0());
        const Body* b1 = bodyOf(m->getBody1());
        if (!b0 || !b1) continue;
        const bool trigger = b0->kind == BodyKind::Trigger || b1->kind == BodyKind::Trigger;
        std::vector<PairRecord>& list = trigger ? overlapsNext : contactsNext;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet keeps points a little before touching; a trigger counts only real overlap.
            if (trigger && pt.getDistance() > 0.f) continue;
            // The index is the number of the part or triangle that was met, and colliderAt turns
            // it into the collider.
            Collider* c0 = b0->colliderAt(pt.m_index0);
            Collider* c1 = b1->colliderAt(pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !wantsColliderPair(*c0, *c1)) continue;
            const std::uint64_t key = pairKey(*c0, *c1);
            // Neighbouring points mostly belong to the same pair, so comparing with the last
            // record is enough here. Repeats further apart are merged after sorting.
            if (list.empty() || list.back().key != key) {
                PairRecord r;
                r.key = key;
                const bool zeroFirst = Access::id(*c0) < Access::id(*c1);
                r.a = zeroFirst ? c0 : c1;
                r.b = zeroFirst ? c1 : c0;
                // Contacts are stored by Bullet's body order while a and b follow the ids. This
                // flag links the two orders when the collision is delivered.
                r.aIsBody0 = zeroFirst;
                list.push_back(r);
            }
            PairRecord& r = list.back();
            // Points beyond the fixed capacity are dropped, though the pair is still reported.
            // Trigger pairs store no points.
            if (!trigger && r.contactCount < Collision::kMaxContacts) {
                PairRecord::Contact& contact = r.contacts[r.contactCount++];
                contact.onBody0 = fromBt(pt.getPositionWorldOnA());
                contact.onBody1 = fromBt(pt.getPositionWorldOnB());
                contact.normal = fromBt(pt.m_normalWorldOnB);
                contact.separation = pt.getDistance();
            }
        }
    }
    for (auto* list : {&overlapsNext, &contactsNext}) {
        std::sort(list->begin(), list->end(), [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
        // Pairs met in several manifolds (compound parts) merge into one record.
        std::size_t out = 0;
        for (std::size_t i = 0; i < list->size(); ++i) {
            PairRecord& r = (*list)[i];
            if (out > 0 && (*list)[out - 1].key == r.key) {
                PairRecord& kept = (*list)[out - 1];
                for (int k = 0; k < r.contactCount && kept.contactCount < Collision::kMaxContacts; ++k) {
                    PairRecord::Contact c = r.contacts[k];
                    // Two manifolds of one pair can have their bodies in opposite order. Points
                    // and normal are then turned round to match the record that is kept.
                    if (r.aIsBody0 != kept.aIsBody0) {
                        std::swap(c.onBody0, c.onBody1);
                        c.normal = -c.normal;
                    }
                    kept.contacts[kept.contactCount++] = c;
                }
                continue;
            }
            if (out != i) (*list)[out] = r;
            ++out;
        }
        // The merge works in place: out counts the records kept at the front, and the rest is cut
        // off here.
        list->resize(out);
    }
}

// Walks the old and new overlap lists side by side, which works because both are sorted by key.
// Old keys 2, 5 and new keys 5, 9 give an exit for 2, a stay for 5 and an enter for 9.
void PhysicsWorld::Impl::makeEvents() {
    events.clear();
    dispatchCursor = 0;
    std::size_t i = 0, j = 0;
    while (i < overlaps.size() || j < overlapsNext.size()) {
        ReportEvent e;
        if (j == overlapsNext.size() || (i < overlaps.size() && overlaps[i].key < overlapsNext[j].key)) {
            e.type = ReportEvent::Type::Exit;
            // An exit uses the old record, since the pair is missing from the new list.
            e.record = overlaps[i++];
        } else if (i == overlaps.size() || overlapsNext[j].key < overlaps[i].key) {
            e.type = ReportEvent::Type::Enter;
            e.record = overlapsNext[j++];
        } else {
            e.type = ReportEvent::Type::Stay;
            e.record = overlapsNext[j++];
            ++i;
        }
        events.push_back(e);
    }
    i = j = 0;
    // Solid pairs are reported only when contact begins. With old keys 4, 6 and new keys 6, 8 the
    // single event is for 8; lasting and ended contacts say nothing.
    while (j < contactsNext.size()) {
        if (i < contacts.size() && contacts[i].key < contactsNext[j].key) {
            ++i;
        } else if (i < contacts.size() && contacts[i].key == contactsNext[j].key) {
            ++i;
            ++j;
        } else {
            ReportEvent e;
            e.type = ReportEvent::Type::Collision;
            e.record = contactsNext[j++];
            events.push_back(e);
        }
    }
    // Done before dispatch, so overlaps already describes the present when handlers run. The old
    // vectors stay as buffers for the next step.
    std::swap(overlaps, overlapsNext);
    std::swap(contacts, contactsNext);
}

void PhysicsWorld::Impl::dispatchReports() {
    if (suppressReports) {
        events.clear();
        return;
    }
    // Handlers may disable colliders or ignore pairs: every delivery re-checks that the pair is
    // still live. forgetPairs() marks events of a collider that left as dropped.
    auto live = [&](const ReportEvent& e) {
        if (e.type == ReportEvent::Type::Dropped) return false;
        Collider& a = *e.record.a;
        Collider& b = *e.record.b;
        if (!registered(a) || !registered(b) || !wantsColliderPair(a, b)) return false;
        // The pair must still be in the overlap list. If a handler ignored it and allowed it
        // again, its record was dropped and it counts as new once it is found again.
        if (e.type == ReportEvent::Type::Enter || e.type == ReportEvent::Type::Stay) {
            auto it = std::lower_bound(overlaps.begin(), overlaps.end(), e.record.key,
                                       [](const PairRecord& r, std::uint64_t k) { return r.key < k; });
            return it != overlaps.end() && it->key == e.record.key;
        }
        return true;
    };
    for (dispatchCursor = 0; dispatchCursor < events.size();) {
        // The event is copied and the cursor moved on before any handler runs. forgetPairs can
        // then change what is still waiting without touching the event in progress.
        const ReportEvent e = events[dispatchCursor++];
        for (int side = 0; side < 2; ++side) {
            // Checked before each side, because the first receiver's handler may disable a
            // collider or ignore the pair.
            if (!live(e)) break;
            Collider& receiver = side == 0 ? *e.record.a : *e.record.b;
            Collider& other = side == 0 ? *e.record.b : *e.record.a;
            if (e.type == ReportEvent::Type::Collision) {
                deliverCollision(e.record, side == 0);
            } else {
                deliverTrigger(e.type, receiver, other);
            }
        }
    }
    events.clear();
    dispatchCursor = 0;
}

void PhysicsWorld::Impl::deliverTrigger(ReportEvent::Type type, Collider& receiver, Collider& other) {
    auto call = [&](Component& c) {
        switch (type) {
            case ReportEvent::Type::Enter: c.onTriggerEnter(other); break;
            case ReportEvent::Type::Stay: c.onTriggerStay(other); break;
            case ReportEvent::Type::Exit: c.onTriggerExit(other); break;
            default: break;
        }
    };
    SceneObject& own = receiver.object();
    forEachEnabled(own, call);
    // A collider on a child object also informs the components on its rigid body's object. The
    // comparison prevents a second call when both are the same object.
    if (Rigidbody* rb = receiver.attachedRigidbody(); rb && &rb->object() != &own) forEachEnabled(rb->object(), call);
}

Vec3 PhysicsWorld::Impl::velocityOf(const Collider& c) const {
    const Body* b = Access::body(c);
    if (!b) return vec3::zero;
    // The velocity from before the step is used, since the current one already includes the result
    // of the impact.
    if (b->kind == BodyKind::Rigid) return b->preStepVelocity;
    if (b->kind == BodyKind::Mover) return static_cast<const CharacterMover&>(c).velocity();
    return vec3::zero;
}

void PhysicsWorld::Impl::deliverCollision(const PairRecord& record, bool toA) {
    Collider& receiver = toA ? *record.a : *record.b;
    Collider& other = toA ? *record.b : *record.a;
    Collision collision;
    collision.collider = &other;
    collision.thisCollider = &receiver;
    collision.transform = &other.transform();
    collision.object = &other.object();
    const Body* ob = Access::body(other);
    collision.rigidbody = ob ? ob->owner : nullptr;
    collision.relativeVelocity = velocityOf(receiver) - velocityOf(other);
    // Stored normals point toward Bullet's body 0; the receiver wants them pointing at itself.
    const bool receiverIsBody0 = toA == record.aIsBody0;
    collision.contactCount = record.contactCount;
    for (int i = 0; i < record.contactCount; ++i) {
        const PairRecord::Contact& c = record.contacts[i];
        // The point reported is where the receiver met the other's surface.
        collision.contacts[i].point = receiverIsBody0 ? c.onBody1 : c.onBody0;
        collision.contacts[i].normal = receiverIsBody0 ? c.normal : -c.normal;
        collision.contacts[i].separation = c.separation;
    }
    SceneObject& own = receiver.object();
    auto call = [&](Component& c) { c.onCollision(collision); };
    forEachEnabled(own, call);
    const Body* rb = Access::body(receiver);
    if (rb && rb->kind == BodyKind::Rigid && &rb->rigidbody->object() != &own)
        forEachEnabled(rb->rigidbody->object(), call);
}

// ---------------------------------------------------------------- pairs, layers, gravity

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    Impl& m = *m_impl;
    // The pair key needs ids even for colliders that are not registered yet. addCollider keeps an
    // id it finds.
    if (!Access::id(a)) Access::id(a) = m.nextId++;
    if (!Access::id(b)) Access::id(b) = m.nextId++;
    const std::uint64_t key = Impl::pairKey(a, b);
    Body* ba = Access::body(a);
    Body* bb = Access::body(b);
    // Both sides list each other, sorted by address (see Collider::m_ignoring).
    auto insert = [](Collider& owner, Collider* other) {
        auto& list = Access::ignoring(owner);
        const auto it = std::lower_bound(list.begin(), list.end(), other);
        if (it != list.end() && *it == other) return false;
        list.insert(it, other);
        return true;
    };
    auto erase = [](Collider& owner, Collider* other) {
        auto& list = Access::ignoring(owner);
        const auto it = std::lower_bound(list.begin(), list.end(), other);
        if (it == list.end() || *it != other) return false;
        list.erase(it);
        return true;
    };
    // The report lists are sorted by key and hold a pair once.
    auto drop = [key](std::vector<PairRecord>& list) {
        const auto it = std::lower_bound(list.begin(), list.end(), key,
                                         [](const PairRecord& r, std::uint64_t k) { return r.key < k; });
        if (it != list.end() && it->key == key) list.erase(it);
    };
    if (!ignore) {
        // The pair was not ignored, so its records and cached contacts stay untouched.
        if (!erase(a, &b)) return;
        erase(b, &a);
        // Meeting again is a new entry.
        drop(m.overlaps);
        drop(m.contacts);
        // The broadphase may have turned the two bodies away while the pair was ignored.
        if (ba && bb && ba != bb && ba->inWorld && bb->inWorld) {
            btBroadphaseProxy* pa = ba->object->getBroadphaseHandle();
            btBroadphaseProxy* pb = bb->object->getBroadphaseHandle();
            // addOverlappingPair does not compare the boxes itself. Without this test, distant
            // bodies would enter the cache as a pair.
            if (pa && pb && TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
                m.world.getPairCache()->addOverlappingPair(pa, pb);
            }
        }
        return;
    }
    // Ignoring the same pair twice changes nothing and leaves Bullet's cache alone.
    if (!insert(a, &b)) return;
    insert(b, &a);
    // The pair's records stay in the report lists until the next step drops them: every delivery,
    // exits included, checks the pair is still wanted (erasing here made a burst of first reports,
    // each ignoring its pair, quadratic in the number of overlaps).
    if (ba && bb && ba != bb) {
        // Bodies with other parts that still meet keep their pair; the rest leave Bullet's cache.
        if (m.mayPair(*ba, *bb)) {
            // Some other parts may still meet, so the pair stays and just its cached contacts go.
            // The two ignored parts are then filtered out when Bullet rebuilds them.
            m.clearPairCache(*ba, *bb);
        } else {
            m.removePair(*ba, *bb);
        }
    }
}

void PhysicsWorld::addCensus(CensusFigures& out) const {
    const Impl& m = *m_impl;
    out.push_back({"physics bodies", m.bodies.size()});
    out.push_back({"physics collision objects", static_cast<std::size_t>(m.world.getNumCollisionObjects())});
    // Each ignored pair is listed on both of its colliders.
    std::size_t ignoredEnds = 0;
    for (const auto& body : m.bodies) {
        // Only colliders that belong to a body are visited, whether it is their own or a compound
        // they are part of. Three ignored pairs among them give six ends and are reported as
        // three.
        if (body->collider) ignoredEnds += Access::ignoring(*body->collider).size();
        for (const Body::Child& child : body->children) ignoredEnds += Access::ignoring(*child.collider).size();
        for (const Collider* empty : body->emptyChildren) ignoredEnds += Access::ignoring(*empty).size();
    }
    out.push_back({"ignored collision pairs", ignoredEnds / 2});
    out.push_back({"overlapping pairs", m.overlaps.size()});
    out.push_back({"touching pairs", m.contacts.size()});
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
    return &a != &b && Impl::ignoring(a, b);
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        logf("Physics: setLayerCollision({}, {}) ignored: layers are 0 to 31", layerA, layerB);
        return;
    }
    Impl& m = *m_impl;
    const bool was = layersCollide(layerA, layerB);
    auto set = [&](int x, int y) {
        if (collide) {
            m.layerMatrix[x] |= layerBit(y);
        } else {
            m.layerMatrix[x] &= ~layerBit(y);
        }
    };
    set(layerA, layerB);
    set(layerB, layerA);
    if (collide != was) {
        for (auto& b : m.bodies) m.resortInBroadphase(*b);
    }
    if (!collide || was) return;
    // Pairs of these layers were turned away by the broadphase: offer them again.
    auto onLayers = [&](const Body& b) {
        if (b.kind != BodyKind::Rigid) return b.layer == layerA || b.layer == layerB;
        return std::any_of(b.children.begin(), b.children.end(),
                           [&](const Body::Child& ch) { return ch.layer == layerA || ch.layer == layerB; });
    };
    for (auto& b : m.bodies) {
        if (onLayers(*b)) m.refindPairs(*b);
    }
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    // Masking keeps the row inside the table for out-of-range numbers: layer 33 reads row 1.
    return (m_impl->layerMatrix[layerA & 31] & layerBit(layerB)) != 0;
}

Vec3 PhysicsWorld::gravity() const { return m_impl->gravity; }

void PhysicsWorld::setGravity(const Vec3& g) {
    // A NaN or infinite component would spread through the velocities into the positions of the
    // bodies, so the old gravity is kept.
    if (!isFinite(g)) {
        log("Physics: setGravity ignored: the vector is not finite");
        return;
    }
    Impl& m = *m_impl;
    m.gravity = g;
    m.world.setGravity(toBt(g));
    for (auto& b : m.bodies) {
        // Rigid bodies are created with the world's gravity disabled, so each one that uses
        // gravity must be given the new value itself.
        if (b->kind == BodyKind::Rigid && b->gravity) b->rigid()->setGravity(toBt(g));
    }
}

std::size_t PhysicsWorld::bodyCount() const { return static_cast<std::size_t>(m_impl->world.getNumCollisionObjects()); }

std::uint64_t PhysicsWorld::stepCount() const { return m_impl->steps; }

}  // namespace engine::physics
