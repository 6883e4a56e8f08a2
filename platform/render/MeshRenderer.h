#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/data/MeshData.h"
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"
#include "platform/render/RenderMesh.h"

namespace engine {
struct Model;
template <class T>
class Describe;
}  // namespace engine

namespace engine::render {

/// Draws a primitive (cube, sphere, cylinder, cone, capsule, plane), a modelled mesh or a composite model
/// at its object's transform. Each drawn part has a material slot: one slot for a primitive, one per
/// piece of a mesh, one per part for a model. A mesh piece or model part uses, in order of preference:
/// the renderer's `materials[i]`, its own material (a model part with its colour), the renderer's
/// `material`, the default material. A mesh wins over a model, a model over the primitive.
///
/// Designer fields: "primitive" ("Cube", ...), "mesh" ({"asset": "models/Props:Bench"}, one mesh of a
/// .glb; the objects a model file builds set it themselves), "model" ({"asset": "models/Tank"}),
/// "material" ({"asset": "materials/Red"}), "materials" (a list, one per part), "color" (a tint).
class MeshRenderer : public Drawable {
public:
    /// One drawn part, in the object's space.
    struct Part {
        PrimitiveType primitive = PrimitiveType::Cube;
        const MeshData* mesh = nullptr;  ///< a modelled piece instead of the primitive
        std::uint64_t meshSerial = 0;    ///< the piece's RenderMesh serial (0 with no mesh)
        /// On a mesh's first piece: all its pieces in one, for depth-only passes; null on the others.
        const MeshData* depthMesh = nullptr;
        std::uint64_t depthSerial = 0;
        Mat4 local{1.f};
        bool mirrored = false;  ///< negative determinant: the renderer flips the winding
        bool ownColor = false;  ///< `color` replaces the material's colour
        Color color{1.f};
        const Material* material = nullptr;  ///< never null once built
    };

    /// Designer data: a marker drawn over the world (a target cone) is left out of the frame wherever it
    /// would meet a shown UI control, so it never shows on or through a button. Other shapes are
    /// drawn under the UI as the scene has them.
    bool keepClearOfUi = false;

    static void describe(Describe<MeshRenderer>& d);
    /// Every enabled mesh renderer on an active object, of every world, in no particular order.
    static std::span<MeshRenderer* const> allEnabled();

    PrimitiveType primitive() const { return m_primitive; }
    void setPrimitive(PrimitiveType primitive);
    const std::shared_ptr<Model>& model() const { return m_model; }
    /// Draws the model's parts instead of the primitive; null goes back to the primitive.
    void setModel(std::shared_ptr<Model> model);
    const std::shared_ptr<RenderMesh>& mesh() const { return m_mesh; }
    /// Draws the mesh's pieces instead of the model or primitive; null goes back to them.
    void setMesh(std::shared_ptr<RenderMesh> mesh);

    /// The material of every slot (never null). Materials are shared assets: changing one (its main
    /// texture, say) changes every renderer that uses it.
    std::span<const std::shared_ptr<Material>> materials() const;
    /// The first slot's material.
    const std::shared_ptr<Material>& material() const { return materials().front(); }
    /// Gives every slot this material (null: the default material).
    void setMaterial(const std::shared_ptr<Material>& material);
    /// Gives one slot a material; out-of-range slots are logged and ignored.
    void setMaterial(int slot, std::shared_ptr<Material> material);
    int slotCount() const { return static_cast<int>(materials().size()); }

    const Color& color() const { return m_color; }
    void setColor(const Color& tint) { m_color = tint; }

    /// The drawn parts (for the renderer and tests).
    std::span<const Part> parts() const;
    /// The box around the parts in the object's space, and in world space.
    Bounds localBounds() const;
    Bounds worldBounds() const override;

    void onEnable() override;
    void onDisable() override;
    ~MeshRenderer() override;

private:
    void build() const;
    void markDirty() { m_built = false; }
    std::size_t designedSlotCount() const;

    // Designer data.
    PrimitiveType m_primitive = PrimitiveType::Cube;
    std::shared_ptr<Model> m_model;
    std::shared_ptr<RenderMesh> m_mesh;
    std::shared_ptr<Material> m_material;
    std::vector<std::shared_ptr<Material>> m_materials;
    Color m_color{1.f};

    // Derived on first use after a change.
    mutable std::vector<std::shared_ptr<Material>> m_slotMaterials;
    mutable std::vector<Part> m_parts;
    mutable Bounds m_localBounds;
    mutable bool m_built = false;
    int m_listSlot = -1;
};

/// The unit-size box of a primitive in its own space.
Bounds primitiveBounds(PrimitiveType type);

}  // namespace engine::render
