#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/MathUtil.h"

namespace engine {

/// A triangle mesh on the CPU, shared by the renderer (upload) and physics (mesh colliders).
/// Triangles are index triples; for each triangle (a, b, c) the cross product (b - a) x (c - a)
/// points out of the surface, along the vertex normals. `normals` and `uvs` are either empty or
/// exactly as long as `positions`.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }

    /// Appends `other` with every position carried through `transform` (normals through its
    /// inverse transpose, renormalised), so composite models can be merged into one mesh.
    void append(const MeshData& other, const Mat4& transform);
    /// Smallest and largest corner of the positions; both zero for an empty mesh.
    void bounds(Vec3& minCorner, Vec3& maxCorner) const;
    /// Whether the triangles enclose their volume with one consistent winding: once corners at the
    /// same place (within 0.1 mm) count as one, every edge one triangle runs from a to b another runs
    /// from b to a. Such a mesh's back faces are never the nearest to a light that sees the front.
    /// A load-time check (it allocates).
    bool isClosed() const;
};

/// Built-in shapes, in unit sizes centred on the origin (the plane lies at y = 0).
enum class PrimitiveType {
    Cube,      ///< 1 x 1 x 1
    Sphere,    ///< diameter 1
    Cylinder,  ///< height 2 along Y, diameter 1
    Cone,      ///< height 1 along Y (apex up), base diameter 1
    Capsule,   ///< height 2 along Y including the caps, diameter 1
    Plane,     ///< 10 x 10 on XZ, facing +Y
};

/// A freshly built mesh of the primitive. Cheap enough for load time, not meant per frame.
MeshData makePrimitive(PrimitiveType type);

/// Reads a primitive's name as designers write it ("cube", "Sphere", "CAPSULE"); false for an
/// unknown name, leaving `type` unchanged.
bool primitiveFromName(std::string_view name, PrimitiveType& type);
/// The lower-case name of a primitive ("cube").
std::string_view primitiveName(PrimitiveType type);

}  // namespace engine
