/*
 * Shows one form of a model and dresses it in a skin without touching the shared materials. On
 * creation the form for the current level is picked first, then the skin is applied, and the first
 * skin request swaps the renderers' shared materials for private copies. Later requests only
 * change the texture on those copies. The copies stand in the same order as PlayerData, and both
 * the texturing and the lookup rely on that.
 */
#include "game/menus/SkinShowcase.h"

#include "game/level/GlobalValue.h"
#include "game/level/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void SkinShowcase::describe(engine::Describe<SkinShowcase>& d) {
    d.field("skin", &SkinShowcase::skin)
        .field("PlayerData", &SkinShowcase::PlayerData)
        .field("forms", &SkinShowcase::forms)
        .field("levelForms", &SkinShowcase::levelForms)
        .field("turnSpeed", &SkinShowcase::turnSpeed)
        .method("showSkin", &SkinShowcase::showSkin);
}

void SkinShowcase::onCreate() {
    showForm();
    showSkin(skin);
}

void SkinShowcase::onUpdate() {
    if (turnSpeed != 0.f) transform().rotate(engine::Vec3{0.f, turnSpeed * time().deltaTime, 0.f}, true);
}

void SkinShowcase::showForm() {
    if (forms.empty()) return;
    const int level = GlobalValue::CurrentLevel();
    int form = 0;
    if (level >= 1 && level <= static_cast<int>(levelForms.size())) {
        // Levels count from 1 and the table from 0: with levelForms {0, 0, 1}, level 3 reads entry
        // 2 and shows form 1.
        form = levelForms[static_cast<std::size_t>(level - 1)];
    } else if (!levelForms.empty()) {
        engine::logf("SkinShowcase on '{}': level {} is not among its {} levels; showing form 0", object().name(),
                     level, levelForms.size());
    }
    if (form < 0 || form >= static_cast<int>(forms.size()) || !forms[static_cast<std::size_t>(form)]) {
        engine::logf("SkinShowcase on '{}': form {} is not among its {} forms; showing form 0", object().name(), form,
                     forms.size());
        form = 0;
    }
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (forms[i]) forms[i]->setActive(static_cast<int>(i) == form);
    }
    m_form = form;
}

void SkinShowcase::dressModels() {
    m_dressed = true;
    m_copies.clear();
    for (const PlayerModifications& m : PlayerData) {
        if (!m.MaterialVal) {
            // An entry without a material still gets a null place, so that m_copies[i] keeps
            // belonging to PlayerData[i].
            m_copies.push_back(nullptr);
            continue;
        }
        auto copy = std::make_shared<engine::render::Material>(*m.MaterialVal);
        copy->name = m.MaterialVal->name + " (" + object().name() + ")";
        m_copies.push_back(std::move(copy));
    }
    std::vector<engine::render::MeshRenderer*> renderers;
    object().getComponentsInChildren<engine::render::MeshRenderer>(renderers, true);
    for (engine::render::MeshRenderer* r : renderers) {
        const auto slots = r->materials();
        // The slots are read before any is changed: setMaterial rebuilds the renderer's list.
        std::vector<std::shared_ptr<engine::render::Material>> dressed;
        for (const auto& material : slots) dressed.push_back(copyOf(material.get()));
        for (std::size_t slot = 0; slot < dressed.size(); ++slot) {
            // A slot whose material is not in PlayerData got null from copyOf and keeps its shared
            // material. Slots that shared one material now share one copy, so a single texture
            // change reaches them all.
            if (dressed[slot]) r->setMaterial(static_cast<int>(slot), dressed[slot]);
        }
    }
}

void SkinShowcase::showSkin(int index) {
    if (!m_dressed) dressModels();
    if (index < 0) index = engine::prefs().getInt(keys::kSetTexture);
    m_shown = index;
    for (std::size_t i = 0; i < PlayerData.size(); ++i) {
        const PlayerModifications& m = PlayerData[i];
        // Skipping null copies also guards the log line below, which reads the name through
        // MaterialVal.
        if (!m_copies[i]) continue;
        if (index < 0 || index >= static_cast<int>(m.TextureVal.size())) {
            engine::logf("SkinShowcase on '{}': skin {} has no texture for {}; it keeps its own", object().name(),
                         index, m.MaterialVal->name);
            continue;
        }
        m_copies[i]->setMainTexture(m.TextureVal[static_cast<std::size_t>(index)]);
    }
}

std::shared_ptr<engine::render::Material> SkinShowcase::copyOf(const engine::render::Material* shared) const {
    // The second bound matters before dressModels has run: m_copies is still empty then, and the
    // answer is null. If two entries name the same material, the first one's copy is returned.
    for (std::size_t i = 0; i < PlayerData.size() && i < m_copies.size(); ++i) {
        if (PlayerData[i].MaterialVal.get() == shared) return m_copies[i];
    }
    return nullptr;
}

}  // namespace game
