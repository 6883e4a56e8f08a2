#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/MeshData.h"
#include "platform/render/Bounds.h"

namespace engine::render {

struct Material;

/// A mesh of its own shape (a modelled part from a glTF file), drawn by a MeshRenderer instead of a
/// primitive: one piece per material, each piece one material slot of the renderer. Shared by every
/// renderer that shows it; its pieces do not change once built (the renderer uploads each once).
struct RenderMesh {
    struct Piece {
        MeshData data;
        std::shared_ptr<Material> material;  ///< null: the renderer's material or the default
        std::uint64_t serial = 0;            ///< tells the GPU copy of this piece from any other's
    };

    std::string name;
    std::vector<Piece> pieces;
    Bounds bounds;  ///< around every piece, in the mesh's space
    /// Every opaque, lit piece in one mesh, for depth-only passes (shadows), where materials do not
    /// matter: one draw per mesh there instead of one per piece. Glass and glowing pieces cast nothing,
    /// as with primitives; empty when no piece casts.
    MeshData merged;
    std::uint64_t mergedSerial = 0;

    /// Adds a piece and widens the bounds; empty meshes are dropped.
    void add(MeshData data, std::shared_ptr<Material> material);
    std::size_t triangleCount() const;
};

}  // namespace engine::render
