#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
template <class T>
class Describe;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The level selection's button shares its name with the level controller's level record, so it lives
// in a namespace of its own.
namespace game::selection {

/// One level button of the selection screen; its object's name is its level number ("1" .. TotalLevels).
/// The template starts in the locked look (button not interactable, lock shown, number, stars and
/// current marker hidden); the first frame switches on what `LevelManager::ins` says.
class Levels : public engine::Component {
public:
    bool Unlock = false;
    engine::Ref<engine::ui::Button> btn;
    engine::Ref<engine::ui::Text> LevelNo;
    std::vector<engine::Ref<engine::SceneObject>> Stars;
    engine::Ref<engine::SceneObject> CurrentLevel;
    engine::Ref<engine::SceneObject> LockIcon;

    static void describe(engine::Describe<Levels>& d);

    void onFirstFrame() override;
    void InitializeLevel();
    /// As InitializeLevel, with the level's picture on the button's image.
    void InitializeIcons();
    /// Writes the level number into "CurrentLevel" and "Complete" and loads the scene "Loading".
    void Play();

    /// The level number in the object's name; 0 when the name is not a number.
    int levelNumber() const;

private:
    void show(bool withIcon);
};

}  // namespace game::selection
