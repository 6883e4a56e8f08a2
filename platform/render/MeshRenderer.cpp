/*
 * Keeps the list of enabled mesh renderers and derives for each one its drawn parts, slot
 * materials and local box. Changing the shape or a material through a setter marks the derived
 * data stale, and build() makes it again when parts, materials or bounds are next asked for. Parts
 * hold raw pointers into the mesh and the slot materials, so spans and pointers taken from a
 * renderer should not be kept across such a change.
 */
#include "platform/render/MeshRenderer.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/Model.h"
#include "platform/render/ActiveList.h"

namespace engine::render {
namespace {

ActiveList<MeshRenderer>& enabledRenderers() {
    static ActiveList<MeshRenderer> list;
    return list;
}

// Has to match the number of PrimitiveType values, counted from 0, because they index the table of
// boxes below.
constexpr int kPrimitiveCount = 6;

}  // namespace

// Measures the generated primitive meshes once, on the first call, and answers from the table
// afterwards. A value outside the range gets the box of value 0.
Bounds primitiveBounds(PrimitiveType type) {
    static const std::array<Bounds, kPrimitiveCount> boxes = [] {
        std::array<Bounds, kPrimitiveCount> b{};
        for (int i = 0; i < kPrimitiveCount; ++i)
            makePrimitive(static_cast<PrimitiveType>(i)).bounds(b[i].min, b[i].max);
        return b;
    }();
    const int i = static_cast<int>(type);
    return i >= 0 && i < kPrimitiveCount ? boxes[static_cast<std::size_t>(i)] : boxes[0];
}

// Designer values are bound straight to the private fields and bypass the setters. That works for
// a new renderer because `m_built` starts false, so the first use builds from them.
void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.field("primitive", &MeshRenderer::m_primitive)
        .field("mesh", &MeshRenderer::m_mesh)
        .field("model", &MeshRenderer::m_model)
        .field("material", &MeshRenderer::m_material)
        .field("materials", &MeshRenderer::m_materials)
        .field("color", &MeshRenderer::m_color)
        .field("keepClearOfUi", &MeshRenderer::keepClearOfUi);
}

std::span<MeshRenderer* const> MeshRenderer::allEnabled() { return enabledRenderers().items(); }

void MeshRenderer::onEnable() { enabledRenderers().add(this, m_listSlot); }
void MeshRenderer::onDisable() { enabledRenderers().remove(m_listSlot); }
// Also runs for a renderer that was never enabled or is already disabled, so remove() has to
// accept a slot that is not listed.
MeshRenderer::~MeshRenderer() { enabledRenderers().remove(m_listSlot); }

void MeshRenderer::setPrimitive(PrimitiveType primitive) {
    m_primitive = primitive;
    markDirty();
}

void MeshRenderer::setModel(std::shared_ptr<Model> model) {
    m_model = std::move(model);
    markDirty();
}

void MeshRenderer::setMesh(std::shared_ptr<RenderMesh> mesh) {
    m_mesh = std::move(mesh);
    markDirty();
}

// Counts from the shape itself, in the same order of preference as build(), so setMaterial() can
// size its list without building first.
std::size_t MeshRenderer::designedSlotCount() const {
    if (m_mesh && !m_mesh->pieces.empty()) return m_mesh->pieces.size();
    if (m_model && !m_model->parts.empty()) return m_model->parts.size();
    return 1;
}

void MeshRenderer::setMaterial(const std::shared_ptr<Material>& material) {
    // Kept besides the slots as the fallback: if a later shape has more parts than `m_materials`
    // covers, extra parts without a material of their own use this one.
    m_material = material;
    // Designer slots are cleared too, so the new material shows on every part (a wreck looks burnt
    // all over), and model parts stop using their own colours.
    m_materials.assign(designedSlotCount(), material);
    markDirty();
}

void MeshRenderer::setMaterial(int slot, std::shared_ptr<Material> material) {
    // slotCount() goes through materials(), so this builds first if the data is stale and checks
    // the slot against the current shape.
    const int count = slotCount();
    if (slot < 0 || slot >= count) {
        logf("MeshRenderer on '{}': material slot {} does not exist (it has {}); use 0 to {}", object().name(), slot,
             count, count - 1);
        return;
    }
    // Only ever grows the list. The added entries are null, meaning no override, so those slots
    // keep the material they had.
    if (m_materials.size() < static_cast<std::size_t>(count)) m_materials.resize(static_cast<std::size_t>(count));
    m_materials[static_cast<std::size_t>(slot)] = std::move(material);
    markDirty();
}

std::span<const std::shared_ptr<Material>> MeshRenderer::materials() const {
    if (!m_built) build();
    return m_slotMaterials;
}

std::span<const MeshRenderer::Part> MeshRenderer::parts() const {
    if (!m_built) build();
    return m_parts;
}

Bounds MeshRenderer::localBounds() const {
    if (!m_built) build();
    return m_localBounds;
}

// Computed on each call, because the object can move without the derived data going stale.
Bounds MeshRenderer::worldBounds() const { return localBounds().transformed(transform().localToWorld()); }

// Const because it fills only mutable, derived members. Each of the three branches adds at least
// one slot, which material() relies on when it takes the front of the list.
void MeshRenderer::build() const {
    m_parts.clear();
    m_slotMaterials.clear();
    auto overrideAt = [&](std::size_t i) -> const std::shared_ptr<Material>& {
        // The lambda returns a reference, so "no override" needs a null pointer that outlives the
        // call.
        static const std::shared_ptr<Material> none;
        return i < m_materials.size() ? m_materials[i] : none;
    };
    const std::shared_ptr<Material>& fallback = m_material ? m_material : Material::defaultMaterial();

    if (m_mesh && !m_mesh->pieces.empty()) {
        for (std::size_t i = 0; i < m_mesh->pieces.size(); ++i) {
            const RenderMesh::Piece& piece = m_mesh->pieces[i];
            const std::shared_ptr<Material>& chosen = overrideAt(i);
            m_slotMaterials.push_back(chosen ? chosen : piece.material ? piece.material : fallback);
            Part p;
            // Points into the RenderMesh, which `m_mesh` keeps alive.
            p.mesh = &piece.data;
            p.meshSerial = piece.serial;
            if (i == 0 && !m_mesh->merged.empty()) {
                p.depthMesh = &m_mesh->merged;
                p.depthSerial = m_mesh->mergedSerial;
            }
            // Points at the material, not at the list entry, so it stays valid when the list
            // grows; the shared pointer in the slot keeps the material alive.
            p.material = m_slotMaterials.back().get();
            m_parts.push_back(p);
        }
        m_localBounds = m_mesh->bounds;
        m_built = true;
        return;
    }

    if (!m_model || m_model->parts.empty()) {
        const auto& chosen = overrideAt(0);
        m_slotMaterials.push_back(chosen ? chosen : fallback);
        Part p;
        p.primitive = m_primitive;
        p.material = m_slotMaterials.back().get();
        m_parts.push_back(p);
        m_localBounds = primitiveBounds(m_primitive);
        m_built = true;
        return;
    }

    for (std::size_t i = 0; i < m_model->parts.size(); ++i) {
        const ModelPart& mp = m_model->parts[i];
        Part p;
        p.primitive = mp.primitive;
        p.local = mp.localMatrix();
        // A scale of (-1, 1, 1) has determinant -1 and mirrors the part; (-1, -1, 1) has
        // determinant 1 and is just a half turn.
        p.mirrored = glm::determinant(glm::mat3(p.local)) < 0.f;
        std::shared_ptr<Material> chosen = overrideAt(i);
        // A slot override drops the part's own colour as well as its own material. With no
        // override, a material that fails to load leaves `chosen` null and the fallback is used
        // below.
        if (!chosen) {
            if (!mp.material.empty()) chosen = world().assets().tryLoad<Material>(mp.material);
            if (mp.color) {
                p.ownColor = true;
                p.color = *mp.color;
            }
        }
        m_slotMaterials.push_back(chosen ? chosen : fallback);
        p.material = m_slotMaterials.back().get();
        const Bounds b = primitiveBounds(mp.primitive).transformed(p.local);
        // The first part starts the box afresh, because `m_localBounds` may still hold the box of
        // an earlier build.
        m_localBounds.min = i == 0 ? b.min : glm::min(m_localBounds.min, b.min);
        m_localBounds.max = i == 0 ? b.max : glm::max(m_localBounds.max, b.max);
        m_parts.push_back(p);
    }
    m_built = true;
}

}  // namespace engine::render
