#pragma once

#include <memory>
#include <string>

#include "platform/data/MeshData.h"
#include "platform/physics/Collider.h"

namespace engine {
struct Model;
}  // namespace engine

namespace engine::physics {

/// A triangle-mesh collider from a composite model asset (`model`), a built-in primitive
/// (`primitive`: "cube", "plane", ...) or a mesh set in code; the first one set wins in that order.
/// Triangle meshes are for static scenery: under a moving rigid body, or with `convex` set, the
/// collider uses the convex hull of the vertices instead.
class MeshCollider : public Collider {
public:
    std::shared_ptr<Model> model;
    std::string primitive;
    bool convex = false;

    /// Uses `mesh` (in the object's space) when neither `model` nor `primitive` is set.
    void setMesh(MeshData mesh);
    /// The triangles in use (empty when nothing usable is set).
    const MeshData& mesh() const;

    ColliderShape shape() const override;
    bool shapeInputs(ShapeInputs& out) const override;
    void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    static void describe(Describe<MeshCollider>& d);

private:
    void refresh() const;

    MeshData m_ownMesh;
    mutable MeshData m_mesh;
    // What m_mesh was built from, so a changed source is picked up at the next use.
    mutable const Model* m_builtModel = nullptr;
    mutable std::string m_builtPrimitive;
    mutable std::uint64_t m_builtOwnRevision = 0;
    std::uint64_t m_ownRevision = 1;
    mutable std::uint32_t m_version = 0;
};

}  // namespace engine::physics
