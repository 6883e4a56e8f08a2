#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
class Transform;
struct MeshData;
}  // namespace engine

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;
struct Access;
struct Body;

/// Geometry of one collider, already scaled by its object's world scale and placed relative to the
/// object's world position and rotation. The physics service builds its shapes from this.
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0.f};                ///< offset from the object's origin, in its rotated (unscaled) frame, metres
    Vec3 halfExtents{0.5f};          ///< box
    float radius = 0.5f;             ///< sphere, capsule
    float height = 2.f;              ///< capsule: end to end, caps included
    int axis = 1;                    ///< capsule: 0 X, 1 Y, 2 Z
    const MeshData* mesh = nullptr;  ///< mesh: unscaled triangles, owned by the collider
    std::uint32_t meshVersion = 0;   ///< mesh: changes whenever `mesh` is rebuilt
    Vec3 meshScale{1.f};             ///< mesh: scale applied to `mesh`
    bool convex = false;             ///< mesh: use the convex hull (required under a moving rigid body)

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

/// Whether two shapes are the same but for rounding (relative 1e-5 on sizes and offsets). World
/// scales come from the columns of the rotated world matrix, so the shape of a turning object differs
/// in its last bits from step to step; only a real change (a size or scale set by designers or code)
/// may rebuild a body, since a rebuild drops its pairs and contacts from the broadphase.
bool nearlySameShape(const ColliderShape& a, const ColliderShape& b);

/// The settings of a collider that its shape() reads besides its transform, packed so that the
/// physics service can tell in a few comparisons whether a collider whose transform did not change
/// still has the shape it was given last step. Equal inputs under an unchanged transform give the
/// same shape; a NaN never compares equal, so such a shape is derived again every step.
struct ShapeInputs {
    float values[7]{};
    std::uint32_t version = 0;
    friend bool operator==(const ShapeInputs&, const ShapeInputs&) = default;
};

/// Base of every collider. A collider takes part in physics while it is enabled and its object is
/// active: it registers with the world's physics service in onEnable and leaves in onDisable.
/// Its layer is its object's layer. A collider under an enabled Rigidbody (on its own object or an
/// ancestor) moves with that body; any other collider is static and follows its transform before
/// each physics step.
///
/// Reports (onTriggerEnter/Stay/Exit, onCollision) reach the enabled components of the collider's own
/// object and, when the collider belongs to a rigid body on an ancestor, of that body's object too.
/// A trigger pair is reported when at least one side moves by itself (has a Rigidbody, kinematic or
/// not, or is a CharacterMover); a collision is reported when at least one side is a non-kinematic
/// Rigidbody. Two static colliders never report anything: an object moved by code (a walker, an
/// agent) that must meet static triggers carries a kinematic Rigidbody. When a collider is disabled
/// or removed, whatever overlapped it hears onTriggerExit at once; its own side hears nothing more.
/// Pairs ignored through PhysicsWorld::ignoreCollision, or whose layers do not collide, report nothing.
class Collider : public Component {
public:
    /// Overlaps are reported, nothing bounces off. Ray casts still hit triggers.
    bool isTrigger = false;
    /// Included in the navigation mesh built when a scene loads.
    bool navigationStatic = false;

    ~Collider() override;

    int layer() const;
    /// The enabled Rigidbody this collider moves with (own object or nearest ancestor), or null.
    Rigidbody* attachedRigidbody() const;
    /// The root scene object of this collider's hierarchy.
    SceneObject& root() const;

    /// This collider's geometry for the physics service (see ColliderShape).
    virtual ColliderShape shape() const = 0;
    /// Fills `out` with what shape() reads besides the transform; false when this collider cannot
    /// tell, and its shape is then derived again every physics step.
    virtual bool shapeInputs(ShapeInputs& out) const;
    /// Appends this collider's surface as world-space triangles. `indices` index into `vertices`,
    /// offset by the vertex count found on entry, and wind outward (see MeshData).
    virtual void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;
    /// World-space bounding box of the collider.
    void worldBounds(Vec3& minCorner, Vec3& maxCorner) const;

    void onEnable() override;
    void onDisable() override;
    /// Ends the pairs ignored with this collider: its id is never given again, so they would stay.

    /// Registers the fields every collider shares; derived describe() functions call it first.
    template <class T>
    static void describeCollider(Describe<T>& d) {
        d.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
            .field("navigationStatic", static_cast<bool T::*>(&Collider::navigationStatic));
    }

protected:
    /// True for shapes that stay upright in the world whatever the object's rotation (the mover).
    virtual bool upright() const { return false; }

private:
    friend class physics::PhysicsWorld;
    friend struct physics::Access;

    physics::PhysicsWorld* m_physics = nullptr;  // set while registered
    physics::Body* m_body = nullptr;             // the body this collider is part of, while registered
    int m_childIndex = -1;                       // index inside a rigid body's compound shape
    std::uint32_t m_id = 0;                      // stable order for reports, assigned at first registration
    // Colliders whose pair with this one is ignored (PhysicsWorld::ignoreCollision), sorted by
    // address. Kept on both sides, so that a collider going away takes its pairs along.
    std::vector<Collider*> m_ignoring;
};

/// A contact report delivered through Component::onCollision when two colliders start touching
/// (or, for a fast body swept against tunnelling, when the sweep finds it about to touch).
struct Collision {
    struct Contact {
        Vec3 point{0.f};         ///< world position on the other collider's surface, metres
        Vec3 normal{0.f};        ///< unit, pointing from the other collider toward the receiving one
        float separation = 0.f;  ///< negative while penetrating, metres
    };
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      ///< the other collider
    Collider* thisCollider = nullptr;  ///< the receiving side's collider
    Transform* transform = nullptr;    ///< the other collider's transform
    SceneObject* object = nullptr;     ///< the other collider's object
    Rigidbody* rigidbody = nullptr;    ///< the other side's rigid body, or null
    Vec3 relativeVelocity{0.f};        ///< receiver's velocity minus the other's, before the step, m/s
    Contact contacts[kMaxContacts];
    int contactCount = 0;

    /// The first contact point (contacts[0].point).
    const Vec3& point() const { return contacts[0].point; }
    const Vec3& normal() const { return contacts[0].normal; }
};

}  // namespace engine::physics
