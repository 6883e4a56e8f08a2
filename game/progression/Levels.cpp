/*
 * Drives one button of the level selection. The button's object name is its level number, and that
 * number indexes the star and unlock lists of the shared LevelManager, which must exist by this
 * component's first frame. On that frame show() turns the stored progress into what the player
 * sees; Play later passes the same number on through the preferences and opens the loading scene.
 */
#include "game/progression/Levels.h"

#include <charconv>
#include <cstddef>
#include <string>

#include "game/level/PrefKeys.h"
#include "game/progression/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game::selection {

void Levels::describe(engine::Describe<Levels>& d) {
    d.field("Unlock", &Levels::Unlock)
        .field("btn", &Levels::btn)
        .field("LevelNo", &Levels::LevelNo)
        .field("Stars", &Levels::Stars)
        .field("CurrentLevel", &Levels::CurrentLevel)
        .field("LockIcon", &Levels::LockIcon)
        .method("InitializeLevel", &Levels::InitializeLevel)
        .method("InitializeIcons", &Levels::InitializeIcons)
        .method("Play", &Levels::Play);
}

int Levels::levelNumber() const {
    const std::string& name = object().name();
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name must be a number: "12" gives 12, while "12a" stops at the letter and gives 0,
    // as do an empty name and a number too large for int.
    if (ec != std::errc() || end != name.data() + name.size()) return 0;
    return n;
}

void Levels::onFirstFrame() {
    world().time().timeScale = 1.f;
    LevelManager* m = LevelManager::ins.get();
    if (!m) {
        engine::logf("Level button {}: no LevelManger in the scene to read the progress from", object().path());
        return;
    }
    if (m->zigzag) InitializeLevel();
    if (m->icons) InitializeIcons();
}

void Levels::InitializeLevel() { show(false); }

void Levels::InitializeIcons() { show(true); }

void Levels::show(bool withIcon) {
    LevelManager* m = LevelManager::ins.get();
    if (!m) return;
    if (LevelNo) LevelNo->setText(object().name());
    const int n = levelNumber();
    // The button's name indexes the manager's lists: a name that is not a level of the table is a
    // designer error, reported instead of read outside the lists.
    if (n < 1 || static_cast<std::size_t>(n) > m->Stars.size() || static_cast<std::size_t>(n) > m->Levels.size()) {
        engine::logf("Level button {}: its name must be a level number from 1 to {}", object().path(),
                     m->Levels.size());
        return;
    }
    const auto index = static_cast<std::size_t>(n - 1);
    if (withIcon && btn) {
        if (index < m->icon.size()) {
            if (auto* image = btn->object().getComponent<engine::ui::Image>()) image->sprite = m->icon[index];
        } else {
            engine::logf("Level button {}: LevelManger.icon has no picture for level {}", object().path(), n);
        }
    }
    const int s = m->Stars[index];
    Unlock = m->Levels[index];
    // Only the unlocked look is applied, so a locked button stays as the scene set it up.
    if (Unlock) {
        if (LockIcon) LockIcon->setActive(false);
        if (btn) btn->setInteractable(true);
        if (LevelNo) LevelNo->object().setActive(true);
    }
    // The highest unlocked level shows its marker in place of stars, even when it has earned some.
    if (m->currentLevel == n) {
        if (CurrentLevel) CurrentLevel->setActive(true);
    } else {
        // Bounded by the star objects too: 3 stars with two objects light both and stop.
        for (int i = 0; i < s && static_cast<std::size_t>(i) < Stars.size(); ++i)
            if (Stars[static_cast<std::size_t>(i)]) Stars[static_cast<std::size_t>(i)]->setActive(true);
    }
}

void Levels::Play() {
    const int n = levelNumber();
    // LevelManager reads kComplete back to know which level was won; a name that is no number
    // stores 0, which it refuses to record.
    engine::prefs().setInt(keys::kCurrentLevel, n);
    engine::prefs().setInt(keys::kComplete, n);
    world().loadScene("Loading");
}

}  // namespace game::selection
