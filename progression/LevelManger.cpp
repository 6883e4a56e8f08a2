/*
 * Keeps level progress in memory and in the save file, and builds the selection buttons. On
 * creation the object claims the shared instance, creates its buttons, then fills the working
 * lists from the file or from fresh progress. Later changes go through record or Reset, which
 * update the lists, recompute currentLevel and save before the scene is reloaded. Stars and Levels
 * are indexed from 0, while level numbers and currentLevel count from 1.
 */
#include "progression/LevelManger.h"

#include <algorithm>
#include <string>

#include "level/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Texture.h"
#include "progression/SaveFiles.h"

namespace game {

engine::Ref<LevelManger> LevelManger::ins;

void LevelManger::describe(engine::Describe<LevelManger>& d) {
    d.field("TotalLevels", &LevelManger::TotalLevels)
        .field("parentFirst", &LevelManger::parentFirst)
        .field("IconPrefab", &LevelManger::IconPrefab)
        .field("zigzag", &LevelManger::zigzag)
        .field("icons", &LevelManger::icons)
        .field("icon", &LevelManger::icon)
        .method("LevelCompleted", &LevelManger::LevelCompleted)
        .method("Completed", &LevelManger::Completed)
        .method("Reset", &LevelManger::Reset)
        .method("MainMenu", &LevelManger::MainMenu);
}

void LevelManger::onCreate() {
    MakeSingleton();
    if (zigzag) InitializeLevel();
    if (icons) InitializeIcon();
    InitializVariables();
}

void LevelManger::onRemove() {
    // Only the registered instance clears the reference; a duplicate being removed must leave the
    // surviving one in place.
    if (ins.get() == this) ins.reset();
}

void LevelManger::MakeSingleton() {
    if (ins && ins.get() != this) {
        world().remove(object());
        return;
    }
    ins = this;
    world().keepAcrossLoads(object());
}

void LevelManger::createButtons() {
    if (!IconPrefab || !parentFirst) {
        engine::logf("LevelManger on {}: set IconPrefab and parentFirst to build the level buttons", object().path());
        return;
    }
    for (int i = 1; i <= TotalLevels; ++i) {
        engine::SceneObject* b = world().instantiate(*IconPrefab, parentFirst.get());
        b->transform().setLocalScale({1.f, 1.f, 1.f});
        b->setName(std::to_string(i));
    }
}

void LevelManger::InitializeLevel() { createButtons(); }

void LevelManger::InitializeIcon() { createButtons(); }

std::filesystem::path LevelManger::filePath() const { return world().dataDir() / "LevelData.dat"; }

void LevelManger::Load() {
    const std::optional<std::string> bytes = readSaveFile(filePath());
    if (!bytes) return;
    // The result is assigned only after a successful parse, so an unreadable file does not wipe
    // the record already held.
    if (std::optional<LevelData> read = LevelData::deserialize(*bytes)) data = std::move(*read);
}

void LevelManger::Save() {
    if (!data) data.emplace();
    data->Stars = Stars;
    data->highScore = highScore;
    data->Levels = Levels;
    data->IsGameStartedFirstTime = IsGameStartedFirstTime;
    writeSaveFile(filePath(), data->serialize());
}

void LevelManger::freshProgress(bool firstTimeFlag) {
    // A negative TotalLevels is raised to 0 first, since casting it directly would ask for an
    // enormous list.
    const auto n = static_cast<std::size_t>(std::max(TotalLevels, 0));
    Stars.assign(n, 0);
    IsGameStartedFirstTime = firstTimeFlag;
    highScore = 0;
    Levels.assign(n, false);
    // The first level starts open so that there is something to play; with no levels there is no
    // entry to set.
    if (!Levels.empty()) Levels[0] = true;
    LevelData fresh;
    fresh.Stars = Stars;
    fresh.highScore = highScore;
    fresh.Levels = Levels;
    fresh.IsGameStartedFirstTime = IsGameStartedFirstTime;
    data = std::move(fresh);
}

void LevelManger::recomputeCurrentLevel() {
    currentLevel = 0;
    // The test runs before the decrement, so a list of 3 is visited as 2, 1, 0 and an empty one is
    // skipped without wrapping. For flags true, true, false the loop stops at index 1 and
    // currentLevel becomes 2.
    for (std::size_t i = Levels.size(); i-- > 0;) {
        if (Levels[i]) {
            currentLevel = static_cast<int>(i) + 1;
            break;
        }
    }
}

void LevelManger::InitializVariables() {
    Load();
    // A stored flag of true, as Reset writes it, counts as no progress: the other branch then
    // builds a fresh record and saves it with false.
    if (data && !data->IsGameStartedFirstTime) {
        Stars = data->Stars;
        highScore = data->highScore;
        Levels = data->Levels;
        IsGameStartedFirstTime = data->IsGameStartedFirstTime;
        // A file from a build with fewer levels: the new ones start locked and without stars, so every
        // button has its entry and the stored progress is kept.
        const auto n = static_cast<std::size_t>(std::max(TotalLevels, 0));
        // Lists only grow here. With 5 levels, a file holding 3 gains two zero entries, while a
        // file holding 8 keeps all of them.
        if (Stars.size() < n) Stars.resize(n, 0);
        if (Levels.size() < n) Levels.resize(n, false);
    } else {
        freshProgress(false);
        Save();
        Load();
    }
    recomputeCurrentLevel();
}

void LevelManger::record(int level, int star) {
    // `level` comes from the preference store (or the unlock flags); one that is not a level with a
    // successor in the table would index outside the lists, so it records nothing.
    if (level < 1 || static_cast<std::size_t>(level) >= Levels.size() || static_cast<std::size_t>(level) > Stars.size()) {
        engine::logf("Level {} cannot be recorded as completed: it is not a level before the last of {}", level, Levels.size());
        return;
    }
    // The 1-based number is also the 0-based index of the next level. Completing level 2 sets
    // Levels[2], which opens level 3, and stores the stars in Stars[1].
    Levels[static_cast<std::size_t>(level)] = true;
    Stars[static_cast<std::size_t>(level) - 1] = star;
    recomputeCurrentLevel();
    Save();
}

void LevelManger::LevelCompleted(int star) {
    // Once currentLevel reaches TotalLevels nothing is recorded, but the scene reloads either way.
    if (currentLevel < TotalLevels) record(engine::prefs().getInt(keys::kComplete), star);
    world().loadScene(world().activeScene().name);
}

void LevelManger::Completed(int star) {
    if (currentLevel < TotalLevels) {
        engine::log(std::to_string(currentLevel));
        record(currentLevel, star);
    }
    world().loadScene(world().activeScene().name);
}

void LevelManger::Reset() {
    // The true flag makes the next InitializVariables rebuild fresh progress instead of reading
    // these lists back.
    freshProgress(true);
    // Needed because currentLevel still holds the old progress; it becomes 1, or 0 when there are
    // no levels.
    recomputeCurrentLevel();
    Save();
    world().loadScene(world().activeScene().name);
}

void LevelManger::MainMenu() { world().loadScene("MainMenu"); }

}  // namespace game
