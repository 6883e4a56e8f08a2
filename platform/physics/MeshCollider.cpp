/*
 * Supplies a triangle mesh as a collider shape from one of three sources: a model first, then a
 * named primitive, then the mesh handed to setMesh(). The accessors call refresh(), which rebuilds
 * the cached mesh only when the chosen source differs from the one last built. Each rebuild raises
 * the version, by which physics learns that the geometry changed.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Model.h"

namespace engine::physics {

void MeshCollider::setMesh(MeshData mesh) {
    m_ownMesh = std::move(mesh);
    // The cached mesh is left alone here; the next refresh() sees the new revision and copies it,
    // provided no model or primitive takes precedence.
    ++m_ownRevision;
}

const MeshData& MeshCollider::mesh() const {
    refresh();
    return m_mesh;
}

void MeshCollider::refresh() const {
    if (model) {
        if (m_builtModel == model.get()) return;
        m_mesh = model->combined();
        m_builtModel = model.get();
        m_builtPrimitive.clear();
        m_builtOwnRevision = 0;
    } else if (!primitive.empty()) {
        if (!m_builtModel && m_builtPrimitive == primitive) return;
        PrimitiveType type;
        if (primitiveFromName(primitive, type)) {
            m_mesh = makePrimitive(type);
        } else {
            m_mesh = MeshData{};
            logf("MeshCollider on '{}': unknown primitive \"{}\" (use cube, sphere, cylinder, cone, capsule or plane)",
                 object().path(), primitive);
        }
        m_builtModel = nullptr;
        // Recorded even for an unknown name, so the empty mesh is kept and the message is not
        // logged again on every call.
        m_builtPrimitive = primitive;
        m_builtOwnRevision = 0;
    } else {
        if (!m_builtModel && m_builtPrimitive.empty() && m_builtOwnRevision == m_ownRevision) return;
        m_mesh = m_ownMesh;
        m_builtModel = nullptr;
        m_builtPrimitive.clear();
        m_builtOwnRevision = m_ownRevision;
    }
    // Reached only after a rebuild, since each branch returns early when its source is unchanged.
    ++m_version;
}

ColliderShape MeshCollider::shape() const {
    refresh();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // The address stays the same across rebuilds, so a comparison of shapes needs the version to
    // notice new triangles.
    s.mesh = &m_mesh;
    s.meshVersion = m_version;
    s.meshScale = transform().lossyScale();
    s.convex = convex;
    return s;
}

bool MeshCollider::shapeInputs(ShapeInputs& out) const {
    refresh();  // a model or primitive set since the last step gives a new version
    // The scale is left out because it comes from the transform, which these inputs exclude.
    out = ShapeInputs{{convex ? 1.f : 0.f}, m_version};
    return true;
}

void MeshCollider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    refresh();
    const Mat4& toWorld = transform().localToWorld();
    const auto base = static_cast<int>(vertices.size());
    vertices.reserve(vertices.size() + m_mesh.positions.size());
    for (const Vec3& p : m_mesh.positions) vertices.emplace_back(toWorld * Vec4(p, 1.f));
    // A mirroring scale turns triangles inside out; swap two corners to keep them facing outward.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.f;
    indices.reserve(indices.size() + m_mesh.indices.size());
    // The bound drops an incomplete last triangle: 7 indices give two triangles and the seventh is
    // skipped.
    for (std::size_t t = 0; t + 2 < m_mesh.indices.size(); t += 3) {
        const int a = base + static_cast<int>(m_mesh.indices[t]);
        const int b = base + static_cast<int>(m_mesh.indices[t + 1]);
        const int c = base + static_cast<int>(m_mesh.indices[t + 2]);
        indices.push_back(a);
        indices.push_back(mirrored ? c : b);
        indices.push_back(mirrored ? b : c);
    }
}

void MeshCollider::describe(Describe<MeshCollider>& d) {
    describeCollider(d);
    d.field("model", &MeshCollider::model)
        .field("primitive", &MeshCollider::primitive)
        .field("convex", &MeshCollider::convex);
}

}  // namespace engine::physics
