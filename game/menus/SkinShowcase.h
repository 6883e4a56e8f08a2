#pragma once

#include <memory>
#include <vector>

#include "game/level/LevelRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
template <class T>
class Describe;
namespace render {
struct Material;
}
}  // namespace engine

namespace game {

/// A player model on show outside a level (the main menu's form on its turntable, each character of
/// the shop): dresses the models under its object in one skin with materials of its own.
///
/// The forms' skin materials are shared assets that the game re-skins at every level start, so a
/// showcase that set their texture would dress every other model of the scene alike (the shop's five
/// characters all in the last one's skin). Each showcase therefore gives its models copies of the
/// materials named in `PlayerData`, with the texture of its skin; the shared assets stay untouched.
///
/// It turns about the vertical at `turnSpeed`, by each frame's own time, so the turn is as steady from
/// the first frame on (a window's first frame can take no time at all) as at any frame rate.
///
/// With `forms`, only the form the current level ("CurrentLevel") starts with is shown: `levelForms`
/// holds each level's starting form index (level n at entry n - 1), in the game's form order.
class SkinShowcase : public engine::Component {
public:
    /// The skin on show (an index into each entry's textures); negative: the skin the levels start
    /// with ("setTexture").
    int skin = -1;
    /// The skinnable materials the models share with the game's forms, with a texture per skin index.
    std::vector<PlayerModifications> PlayerData;
    /// The forms by form index (robot, car, jet); empty: every model under the object is shown.
    std::vector<engine::Ref<engine::SceneObject>> forms;
    std::vector<int> levelForms;
    /// Degrees a second about the vertical (0: it stands still).
    float turnSpeed = 0.f;

    static void describe(engine::Describe<SkinShowcase>& d);

    void onCreate() override;
    void onUpdate() override;

    /// Dresses the models in skin `index` (negative: the stored one); an index with no texture in an
    /// entry leaves that entry's copy as the shared material has it, with a log line.
    void showSkin(int index);
    /// The skin index on show.
    int shownSkin() const { return m_shown; }
    /// The form index on show (-1 without `forms`).
    int shownForm() const { return m_form; }
    /// This showcase's copy of a shared skin material (null for one not in `PlayerData`).
    std::shared_ptr<engine::render::Material> copyOf(const engine::render::Material* shared) const;

private:
    void showForm();
    void dressModels();

    std::vector<std::shared_ptr<engine::render::Material>> m_copies;  // by PlayerData entry
    bool m_dressed = false;
    int m_shown = -1;
    int m_form = -1;
};

}  // namespace game
