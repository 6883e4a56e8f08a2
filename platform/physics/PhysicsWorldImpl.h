#pragma once

// Private to platform/physics (and its benchmark): the Bullet objects behind PhysicsWorld.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SplitBroadphase.h"

namespace engine::physics {

// ---- the one place where our math meets Bullet's ----
inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

/// Reach into the private physics state of colliders and rigid bodies.
struct Access {
    static PhysicsWorld*& physics(Collider& c) { return c.m_physics; }
    static PhysicsWorld* physics(const Collider& c) { return c.m_physics; }
    static Body*& body(Collider& c) { return c.m_body; }
    static Body* body(const Collider& c) { return c.m_body; }
    static int& childIndex(Collider& c) { return c.m_childIndex; }
    static std::uint32_t& id(Collider& c) { return c.m_id; }
    static std::uint32_t id(const Collider& c) { return c.m_id; }
    static bool upright(const Collider& c) { return c.upright(); }
    static std::vector<Collider*>& ignoring(Collider& c) { return c.m_ignoring; }
    static const std::vector<Collider*>& ignoring(const Collider& c) { return c.m_ignoring; }
    static PhysicsWorld*& physics(Rigidbody& r) { return r.m_physics; }
    static Body*& body(Rigidbody& r) { return r.m_body; }
    static Body* body(const Rigidbody& r) { return r.m_body; }
    static Vec3& pendingForce(Rigidbody& r) { return r.m_pendingForce; }
    static Vec3& pendingVelocityChange(Rigidbody& r) { return r.m_pendingVelocityChange; }
    static Vec3& velocity(Rigidbody& r) { return r.m_velocity; }
    static Vec3& angularVelocity(Rigidbody& r) { return r.m_angularVelocity; }
};

/// Bullet-side storage a shape may point into (triangle meshes keep their arrays here).
struct ShapeStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
};

enum class BodyKind : std::uint8_t {
    Static,   // a solid collider without a rigid body; follows its transform
    Trigger,  // one trigger collider; follows its transform
    Mover,    // a CharacterMover's capsule; moved by CharacterMover::move
    Rigid,    // a Rigidbody with the solid colliders of its hierarchy in one compound shape
};

/// One Bullet collision object and what it stands for.
struct Body {
    /// What a part's shape and pose were last derived from: while its transform's change count (and
    /// for a rigid body's part, the body's) and its collider's shape inputs stay the same, deriving
    /// them again gives the same answer, so the step skips it.
    struct Synced {
        std::uint32_t changes = 0;      // the collider's transform
        std::uint32_t bodyChanges = 0;  // a rigid body's part: the body's transform
        ShapeInputs inputs;
        bool known = false;
    };
    struct Child {
        Collider* collider = nullptr;
        ShapeStorage storage;  // before `shape`, which points into it
        std::unique_ptr<btCollisionShape> shape;
        ColliderShape desc;
        btTransform local;                  // child pose in the rigid body's frame
        const Transform* parent = nullptr;  // the collider's parent when bound, to notice re-parenting
        int layer = 0;                      // the collider's layer when last synced
        Synced synced;                      // what the part was last synced from
    };

    BodyKind kind = BodyKind::Static;
    std::size_t index = 0;  // position in Impl::bodies
    // Declared so that the object goes first, then its shape, then the arrays the shape reads.
    ShapeStorage storage;
    std::vector<Child> children;  // Rigid: index == compound child index
    // Rigid: colliders moving with this body whose shape is empty (a mesh collider without a mesh);
    // no compound part, but listed so the body lets go of them like of its other parts.
    std::vector<Collider*> emptyChildren;
    std::unique_ptr<btCollisionShape> shape;    // a btCompoundShape for Rigid; null for an empty mesh
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Rigid

    // Static, Trigger, Mover
    Collider* collider = nullptr;
    ColliderShape desc;
    const Transform* parent = nullptr;  // the collider's parent when bound, to notice re-parenting
    Synced synced;

    // Rigid
    Rigidbody* rigidbody = nullptr;
    float mass = 0.f;
    bool kinematic = false;
    bool gravity = true;
    bool frozen = false;
    float drag = -1.f;
    float angularDrag = -1.f;
    // A dynamic body: its transform's change count right after the pose was last written back, so
    // that a body Bullet left where it was is not written (and its parts not re-derived) again.
    std::uint32_t writtenChanges = 0;
    bool written = false;

    bool inWorld = false;
    bool warnedEmpty = false;
    bool moving = false;         // Rigid, Mover, or a trigger that rides on a rigid body
    Rigidbody* owner = nullptr;  // the rigid body this belongs to or rides on
    int layer = 0;               // Static, Trigger, Mover: the collider's layer when last synced
    Vec3 lastPosition{0.f};      // the object pose last given to or taken from Bullet
    Quat lastRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 preStepVelocity{0.f};

    bool direct = false;  // Rigid: the single part's shape is the body's shape (no compound)

    bool dynamic() const { return kind == BodyKind::Rigid && !kinematic; }
    /// The one collider this body stands for, or null for a compound of several.
    const Collider* single() const {
        if (kind != BodyKind::Rigid) return collider;
        return direct ? children.front().collider : nullptr;
    }
    /// The layer of the one collider this body stands for, when last synced; -1 for a compound.
    int singleLayerOrNone() const {
        if (kind != BodyKind::Rigid) return layer;
        return direct ? children.front().layer : -1;
    }
    btRigidBody* rigid() const { return kind == BodyKind::Rigid ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    /// The collider of a contact or ray part index (compound child index for rigid bodies).
    Collider* colliderAt(int part) const {
        if (kind != BodyKind::Rigid) return collider;
        if (part >= 0 && static_cast<std::size_t>(part) < children.size())
            return children[static_cast<std::size_t>(part)].collider;
        return children.empty() ? nullptr : children.front().collider;
    }
};

inline Body* bodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

/// Filters pairs by our rules: see PhysicsWorld::Impl::wantsPair.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(config), m_impl(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    PhysicsWorld::Impl& m_impl;
};

/// Keeps pairs that can never interact out of Bullet's pair cache: two bodies that cannot move
/// apart, and pairs every collider pair of which is ignored or on layers that do not collide (see
/// PhysicsWorld::Impl::mayPair). Bullet asks again whenever a moving body's box is re-fitted.
class BroadphaseFilter : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(PhysicsWorld::Impl& impl) : m_impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    PhysicsWorld::Impl& m_impl;
};

/// Sets bodies on layers that do not meet the default layer apart in the broadphase (see SplitBroadphase).
class BroadphaseSorter : public SplitBroadphase::Sorter {
public:
    explicit BroadphaseSorter(PhysicsWorld::Impl& impl) : m_impl(impl) {}
    bool setApart(const void* clientObject) const override;
    void meeters(std::vector<btBroadphaseProxy*>& out) const override;

private:
    PhysicsWorld::Impl& m_impl;
};

/// A report pair: two colliders keyed by their ids (lower id first).
struct PairRecord {
    std::uint64_t key = 0;
    Collider* a = nullptr;  // lower id
    Collider* b = nullptr;
    bool aIsBody0 = true;  // contact normals point toward Bullet's body 0
    struct Contact {
        Vec3 onBody0{0.f}, onBody1{0.f};  // the touching points on each surface
        Vec3 normal{0.f};                 // from body 1 toward body 0
        float separation = 0.f;
    };
    Contact contacts[Collision::kMaxContacts];
    int contactCount = 0;
};

struct ReportEvent {
    enum class Type : std::uint8_t { Enter, Stay, Exit, Collision, Dropped };
    Type type = Type::Dropped;
    PairRecord record;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher;
    BroadphaseSorter broadphaseSorter;
    SplitBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    BroadphaseFilter broadphaseFilter;

    std::vector<std::unique_ptr<Body>> bodies;
    std::uint32_t layerMatrix[32];
    Vec3 gravity{0.f, -9.81f, 0.f};
    std::uint32_t nextId = 1;
    std::uint64_t steps = 0;
    bool suppressReports = false;
    bool adopted = false;
    // Off re-derives every body's shape and pose each step whether or not anything changed (kept
    // for benchmarks that measure what the tracking saves).
    bool trackChanges = true;
    // Off keeps every body in one broadphase tree (set before any body is made; for benchmarks).
    bool splitApartLayers = true;

    // Report state: the pairs overlapping (triggers) or touching (solids) after the last step, sorted
    // by key; the next lists are scratch for the step being gathered.
    std::vector<PairRecord> overlaps, overlapsNext, contacts, contactsNext;
    std::vector<ReportEvent> events;
    std::size_t dispatchCursor = 0;
    std::vector<Collider*> rebindScratch;
    std::vector<Ref<Collider>> reparented;  // colliders whose ancestors changed since the last step
    std::vector<Collider*> reparentScratch;
    std::vector<Body*> relayered;                  // bodies whose layers changed this step
    std::vector<btBroadphaseProxy*> proxyScratch;  // refindPairs

    static std::uint64_t pairKey(const Collider& a, const Collider& b);
    bool registered(const Collider& c) const { return Access::physics(c) == &owner; }
    /// The body-level rules: not parts of one body, and something that can report (a moving trigger,
    /// or a dynamic body).
    bool bodiesMayMeet(const Body& a, const Body& b) const;
    /// For the narrow phase: the body rules, then the collider rules where both bodies are single.
    bool wantsPair(const Body& a, const Body& b) const;
    /// For the broadphase: the body rules, and at least one collider pair of the two is wanted.
    bool mayPair(const Body& a, const Body& b) const;
    static int singleLayer(const Body& b) { return b.singleLayerOrNone(); }
    /// Whether `body` belongs in the broadphase's set-apart tree: a single collider on a layer that
    /// does not collide with the default layer (most of a scene is on it).
    bool setApart(const Body& body) const;
    /// The layers that bodies set apart may meet, as bits.
    std::uint32_t layersMetApart() const;
    /// Moves a body in the world to the other broadphase tree when its layer or the layer matrix
    /// changed where it belongs.
    void resortInBroadphase(Body& body);
    /// The layers of a body's collider or parts, as kept at the last sync, as bits.
    static std::uint32_t layersHeld(const Body& b);
    /// The layers those collide with, as bits.
    std::uint32_t layersMet(const Body& b) const;
    bool wantsColliderPair(const Collider& a, const Collider& b) const;
    /// The pair was ignored through ignoreCollision and both colliders still exist.
    static bool ignoring(const Collider& a, const Collider& b);
    Rigidbody* registeredRigidbodyAbove(Collider& c) const;

    // bodies
    Body& newBody(BodyKind kind);
    void destroyBody(Body& body);
    void addToWorld(Body& body);
    void removeFromWorld(Body& body);
    void bind(Collider& collider);
    void unbind(Collider& collider);
    void rebuildSingle(Body& body, const ColliderShape& desc);
    void poseSingle(Body& body, bool force);
    void addChild(Body& body, Collider& collider);
    void removeChild(Body& body, Collider& collider);
    void updateMass(Body& body);
    btTransform childLocal(const Body& body, const Collider& collider, const ColliderShape& desc) const;
    void createRigid(Rigidbody& rb);
    void destroyRigid(Rigidbody& rb);
    void clearPairCache(Body& a, Body& b);
    /// Takes the two bodies' pair out of Bullet's cache.
    void removePair(Body& a, Body& b);
    /// Offers Bullet every body whose box overlaps `body`'s again, for a pair the filter turned away
    /// before and may want now (a layer or ignore change while neither body moves).
    void refindPairs(Body& body);

    // stepping
    void syncBodies();
    void syncRigid(Body& body);
    void writeBack();
    void gatherPairs();
    void makeEvents();
    void dispatchReports();
    void deliverTrigger(ReportEvent::Type type, Collider& receiver, Collider& other);
    void deliverCollision(const PairRecord& record, bool toA);
    Vec3 velocityOf(const Collider& c) const;
    /// Forgets every pair of `c`; with `reportExit`, its trigger partners hear onTriggerExit now.
    void forgetPairs(Collider& c, bool reportExit);

    // sweeps used by CharacterMover
    struct SweepHit {
        float fraction = 1.f;
        Vec3 normal{0.f};
        Collider* collider = nullptr;
    };
    bool sweepMover(const Body& mover, const Vec3& from, const Vec3& to, SweepHit& hit) const;
    /// Pushes the mover's capsule out of solid colliders it overlaps; answers the corrected centre.
    Vec3 depenetrate(Body& mover, const Vec3& centre, float gap);
    /// Puts the mover's capsule centre at `centre` (world) at once, for queries and the next step.
    void placeMover(Body& mover, const Vec3& centre);
};

}  // namespace engine::physics
