/*
 * On the first frame draws one index and gives that material to each listed renderer, first
 * collecting renderers from the object and its children when none are listed.
 */
#include "game/effects/MaterialChanger.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void MaterialChanger::describe(engine::Describe<MaterialChanger>& d) {
    d.field("Rend", &MaterialChanger::Rend).field("materials", &MaterialChanger::materials);
}

void MaterialChanger::onFirstFrame() {
    if (materials.empty()) return;
    if (Rend.empty()) {
        std::vector<engine::render::MeshRenderer*> found;
        object().getComponentsInChildren(found);
        for (auto* r : found) Rend.emplace_back(r);
    }
    // Drawn once, outside the loop, so that all the renderers match; the early return above
    // guarantees at least one material to pick.
    const int pick = world().random().range(0, static_cast<int>(materials.size()));
    for (auto& r : Rend) {
        if (r) r->setMaterial(materials[static_cast<std::size_t>(pick)]);
    }
}

}  // namespace game
