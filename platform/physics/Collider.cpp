/*
 * Implements what colliders share: joining the world's physics service on enable, leaving it on
 * disable or destruction, finding the rigid body they move with, and turning their shape into
 * world triangles. The triangle path starts from the derived class's shape(), builds a local mesh
 * for that kind, then rotates and offsets it. World bounds are taken from those same triangles.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/MeshData.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine::physics {
namespace {

// A unit primitive capsule (radius 0.5, height 2 along Y) reshaped to `radius` and `height` along
// `axis`, keeping the caps round instead of stretching them.
MeshData capsuleMesh(float radius, float height, int axis) {
    MeshData m = makePrimitive(PrimitiveType::Capsule);
    const float halfStraight = std::max(0.f, 0.5f * height - radius);
    for (Vec3& p : m.positions) {
        const float side = p.y >= 0.f ? 1.f : -1.f;
        // Moves the cap's centre to the origin, scales it evenly, then pushes it out by half the
        // straight part. For radius 1 and height 6 the top vertex goes from y 1 to 0.5 * 2 + 2 =
        // 3, half the height.
        Vec3 q = (p - Vec3(0.f, 0.5f * side, 0.f)) * (2.f * radius) + Vec3(0.f, side * halfStraight, 0.f);
        // Both remappings are quarter turns that take Y to the wanted axis; the minus sign keeps
        // them from being mirrorings, which would flip the winding. Normals below need the same
        // turn.
        if (axis == 0) q = {q.y, -q.x, q.z};
        if (axis == 2) q = {q.x, -q.z, q.y};
        p = q;
    }
    for (Vec3& n : m.normals) {
        if (axis == 0) n = {n.y, -n.x, n.z};
        if (axis == 2) n = {n.x, -n.z, n.y};
    }
    return m;
}

bool near(float a, float b) { return std::abs(a - b) <= 1e-5f * std::max({1.f, std::abs(a), std::abs(b)}); }
bool near(const Vec3& a, const Vec3& b) { return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z); }

}  // namespace

bool nearlySameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.axis == b.axis && a.mesh == b.mesh && a.meshVersion == b.meshVersion &&
           a.convex == b.convex && near(a.center, b.center) && near(a.halfExtents, b.halfExtents) &&
           near(a.radius, b.radius) && near(a.height, b.height) && near(a.meshScale, b.meshScale);
}

bool Collider::shapeInputs(ShapeInputs&) const { return false; }

Collider::~Collider() {
    if (m_physics) m_physics->removeCollider(*this, false);
    // Ignored pairs are stored on both sides, so the partners must drop their pointer to this
    // collider before it dies. The binary search relies on their lists being sorted by address.
    for (Collider* other : m_ignoring) {
        auto& list = other->m_ignoring;
        const auto it = std::lower_bound(list.begin(), list.end(), this);
        if (it != list.end() && *it == this) list.erase(it);
    }
}

int Collider::layer() const { return object().layer(); }

Rigidbody* Collider::attachedRigidbody() const {
    // A disabled body does not end the search; the climb goes on to the next enabled one above it.
    for (Transform* t = &transform(); t; t = t->parent()) {
        Rigidbody* r = t->object().getComponent<Rigidbody>();
        if (r && r->isActiveAndEnabled()) return r;
    }
    return nullptr;
}

SceneObject& Collider::root() const { return transform().root()->object(); }

void Collider::onEnable() {
    if (auto* physics = world().service<physics::PhysicsWorld>()) {
        physics->addCollider(*this);
        return;
    }
    // The flag is shared by every collider, so only the first one affected is named in the log.
    static bool warned = false;
    if (!warned) {
        warned = true;
        logf("Collider on '{}' does nothing: this world has no physics service (add engine::physics::PhysicsWorld)",
             object().path());
    }
}

void Collider::onDisable() {
    if (m_physics) m_physics->removeCollider(*this, true);
}

void Collider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const ColliderShape s = shape();
    MeshData local;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            local = makePrimitive(PrimitiveType::Cube);
            for (Vec3& p : local.positions) p *= 2.f * s.halfExtents;
            break;
        case ColliderShape::Kind::Sphere:
            local = makePrimitive(PrimitiveType::Sphere);
            for (Vec3& p : local.positions) p *= 2.f * s.radius;
            break;
        case ColliderShape::Kind::Capsule: local = capsuleMesh(s.radius, s.height, s.axis); break;
        case ColliderShape::Kind::Mesh:
            if (!s.mesh) return;
            local.positions = s.mesh->positions;
            local.indices = s.mesh->indices;
            for (Vec3& p : local.positions) p *= s.meshScale;
            break;
    }
    const Transform& t = transform();
    // An upright shape ignores the object's rotation for its vertices, yet its center offset below
    // still turns with the object.
    const Quat rotation = upright() ? kIdentity : t.rotation();
    const Vec3 origin = t.position() + t.rotation() * s.center;
    // Taken before appending, so that local indices land after the vertices already there: with 8
    // present, local index 0 becomes 8.
    const auto base = static_cast<int>(vertices.size());
    vertices.reserve(vertices.size() + local.positions.size());
    for (const Vec3& p : local.positions) vertices.push_back(origin + rotation * p);
    indices.reserve(indices.size() + local.indices.size());
    for (std::uint32_t i : local.indices) indices.push_back(base + static_cast<int>(i));
}

void Collider::worldBounds(Vec3& minCorner, Vec3& maxCorner) const {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    appendWorldTriangles(vertices, indices);
    if (vertices.empty()) {
        // Without vertices, as for a mesh shape that has none, the box shrinks to the object's
        // position.
        minCorner = maxCorner = transform().position();
        return;
    }
    minCorner = maxCorner = vertices.front();
    for (const Vec3& v : vertices) {
        minCorner = glm::min(minCorner, v);
        maxCorner = glm::max(maxCorner, v);
    }
}

}  // namespace engine::physics
