#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/data/MeshData.h"
#include "platform/data/Texture.h"

namespace engine {

/// The contents of a glTF 2.0 binary file (.glb) on the CPU, in the engine's axes: glTF is
/// right-handed with +X to the model's left, the engine left-handed with +X to the right, so X is
/// mirrored on the way in (positions, normals, rotations, and the triangle winding with them).
/// Front stays +Z, up stays +Y. No GL here; the render layer turns this into scene objects.
struct GltfScene {
    /// glTF's metallic-roughness material. Texture fields index `images` (-1: none).
    struct Material {
        std::string name;
        Color baseColor{1.f};
        float metallic = 1.f;
        float roughness = 1.f;
        Vec3 emissive{0.f};            ///< glTF's emissiveFactor (linear)
        float emissiveStrength = 1.f;  ///< KHR_materials_emissive_strength
        int baseColorImage = -1;
        int metallicRoughnessImage = -1;
        int normalImage = -1;
        float normalScale = 1.f;
        int occlusionImage = -1;
        float occlusionStrength = 1.f;
        int emissiveImage = -1;
        bool doubleSided = false;
        bool blend = false;       ///< alphaMode BLEND
        float alphaCutoff = 0.f;  ///< alphaMode MASK's cutoff; 0 for other modes
    };
    /// One drawn piece of a mesh: a triangle list with one material (-1: the default).
    struct Primitive {
        MeshData mesh;
        int material = -1;
    };
    struct Mesh {
        std::string name;
        std::vector<Primitive> primitives;
    };
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        Vec3 scale{1.f};
        int mesh = -1;
    };
    enum class Path { Translation, Rotation, Scale };
    /// One animated property of one node: key times in seconds and a value per key (xyz in a Vec4 for
    /// translation and scale, a quaternion as x, y, z, w for rotation). Cubic splines keep only
    /// their values, not their tangents.
    struct Channel {
        int node = -1;
        Path path = Path::Translation;
        bool step = false;
        std::vector<float> times;
        std::vector<Vec4> values;
    };
    struct Animation {
        std::string name;
        std::vector<Channel> channels;
        float length = 0.f;  ///< the last key time of any channel
    };

    std::vector<Node> nodes;
    std::vector<int> roots;  ///< the nodes of the default scene (or of the first, or every parentless node)
    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    std::vector<engine::Texture> images;
    std::vector<Animation> animations;

    /// Reads a .glb from memory; `file` names the source in errors. Throws LoadError for anything that is
    /// not a well-formed glTF 2.0 binary, an accessor that reaches outside its buffer, an index past the
    /// vertices, or a primitive that is not a triangle list.
    static GltfScene fromGlb(std::span<const std::uint8_t> bytes, const std::string& file);

    /// The node named `name` (the first, when several share it); -1 when none is.
    int findNode(const std::string& name) const;
    /// The node's path from its root, parts joined by '/' ("Pose/ArmL/Mesh").
    std::string pathOf(int node) const;
    /// Triangles of every node's mesh, counted once per node that uses it.
    std::size_t triangleCount() const;
};

}  // namespace engine
