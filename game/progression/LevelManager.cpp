#include "game/progression/LevelManager.h"

#include <algorithm>
#include <string>

#include "game/level/PrefKeys.h"
#include "game/progression/SaveFiles.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/Texture.h"

namespace game {

engine::Ref<LevelManager> LevelManager::ins;

void LevelManager::describe(engine::Describe<LevelManager>& d) {
    d.liveInstance(LevelManager::ins)
        .field("TotalLevels", &LevelManager::TotalLevels)
        .field("parentFirst", &LevelManager::parentFirst)
        .field("IconPrefab", &LevelManager::IconPrefab)
        .field("zigzag", &LevelManager::zigzag)
        .field("icons", &LevelManager::icons)
        .field("icon", &LevelManager::icon)
        .method("LevelCompleted", &LevelManager::LevelCompleted)
        .method("LevelSkipped", &LevelManager::LevelSkipped)
        .method("Completed", &LevelManager::Completed)
        .method("Reset", &LevelManager::Reset)
        .method("MainMenu", &LevelManager::MainMenu);
}

void LevelManager::onCreate() {
    MakeSingleton();
    if (zigzag) InitializeLevel();
    if (icons) InitializeIcon();
    InitializVariables();
}

void LevelManager::onRemove() {
    if (ins.get() == this) ins.reset();
    LevelProgress::uninstall(*this);
}

void LevelManager::MakeSingleton() {
    if (ins && ins.get() != this) {
        world().remove(object());
        return;
    }
    ins = this;
    LevelProgress::install(*this, *this);
    world().keepAcrossLoads(object());
}

void LevelManager::createButtons() {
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

void LevelManager::InitializeLevel() { createButtons(); }

void LevelManager::InitializeIcon() { createButtons(); }

std::filesystem::path LevelManager::filePath() const { return world().dataDir() / "LevelData.dat"; }

void LevelManager::Load() {
    m_loadProblem.clear();
    SaveFileRead file = inspectSaveFile(filePath());
    if (!file.present) return;
    if (!file.bytes) {
        m_loadProblem = std::move(file.problem);
        return;
    }
    if (std::optional<LevelData> read = LevelData::deserialize(*file.bytes)) {
        data = std::move(*read);
    } else {
        m_loadProblem = "it does not hold a LevelData record: damaged, cut short or another file";
    }
}

void LevelManager::Save() {
    if (!data) data.emplace();
    data->Stars = Stars;
    data->highScore = highScore;
    data->Levels = Levels;
    data->IsGameStartedFirstTime = IsGameStartedFirstTime;
    m_lastSaveSucceeded = writeSaveFile(filePath(), data->serialize());
}

void LevelManager::freshProgress(bool firstTimeFlag) {
    const auto n = static_cast<std::size_t>(std::max(TotalLevels, 0));
    Stars.assign(n, 0);
    IsGameStartedFirstTime = firstTimeFlag;
    highScore = 0;
    Levels.assign(n, false);
    if (!Levels.empty()) Levels[0] = true;
    LevelData fresh;
    fresh.Stars = Stars;
    fresh.highScore = highScore;
    fresh.Levels = Levels;
    fresh.IsGameStartedFirstTime = IsGameStartedFirstTime;
    data = std::move(fresh);
}

void LevelManager::recomputeCurrentLevel() {
    currentLevel = 0;
    for (std::size_t i = Levels.size(); i-- > 0;) {
        if (Levels[i]) {
            currentLevel = static_cast<int>(i) + 1;
            break;
        }
    }
}

void LevelManager::InitializVariables() {
    Load();
    // A readable file that unlocks nothing (null or all-false flags) would lock every level, the first
    // one too: it holds no progress to keep.
    const bool unlocksNothing = data && !data->IsGameStartedFirstTime &&
                                std::none_of(data->Levels.begin(), data->Levels.end(), [](bool b) { return b; });
    if (data && !data->IsGameStartedFirstTime && !unlocksNothing) {
        Stars = data->Stars;
        highScore = data->highScore;
        Levels = data->Levels;
        IsGameStartedFirstTime = data->IsGameStartedFirstTime;
        // A file from a build with fewer levels: the new ones start locked and without stars, so every
        // button has its entry and the stored progress is kept.
        const auto n = static_cast<std::size_t>(std::max(TotalLevels, 0));
        if (Stars.size() < n) Stars.resize(n, 0);
        if (Levels.size() < n) Levels.resize(n, false);
    } else {
        // A file that cannot be used is dealt with by the surviving manager, at the first start; a later
        // copy about to remove itself leaves it alone, as the survivor's progress in memory is newer.
        const bool survivor = ins.get() == this;
        bool replace = survivor || (m_loadProblem.empty() && !unlocksNothing);
        if (survivor && !m_loadProblem.empty()) {
            replace = keepDamagedSave(filePath(), m_loadProblem, "fresh progress starts with level 1 open");
        } else if (survivor && unlocksNothing) {
            engine::logf(
                "{} unlocks no level (its unlock flags are {}); it counts as no progress and fresh progress "
                "starts with level 1 open",
                filePath().string(), data->Levels.empty() ? "null or empty" : "all false");
        }
        freshProgress(false);
        if (replace) {
            Save();
            Load();
        }
    }
    recomputeCurrentLevel();
}

void LevelManager::record(int level, int star) {
    // `level` comes from the preference store (or the unlock flags); one that is not a level of the
    // table would index outside the lists, so it records nothing.
    if (level < 1 || static_cast<std::size_t>(level) > Levels.size() ||
        static_cast<std::size_t>(level) > Stars.size()) {
        engine::logf("Level {} cannot be recorded as completed: it is not a level of the 1 to {} in the table", level,
                     Levels.size());
        return;
    }
    const auto index = static_cast<std::size_t>(level) - 1;
    // Every win counts, the last level's and replays too; a level keeps its best result.
    Stars[index] = std::max(Stars[index], star);
    if (index + 1 < Levels.size()) Levels[index + 1] = true;
    recomputeCurrentLevel();
    Save();
}

void LevelManager::LevelCompleted(int star) {
    record(engine::prefs().getInt(keys::kComplete), star);
    world().loadScene(world().activeScene().name);
}

void LevelManager::LevelSkipped(int star) {
    const int skipped = engine::prefs().getInt(keys::kComplete);
    record(skipped, star);
    if (skipped >= 1 && skipped < TotalLevels && static_cast<std::size_t>(skipped) < Levels.size()) {
        // As the next level's button does: the game scene reads the level, the completion is recorded for it.
        engine::prefs().setInt(keys::kCurrentLevel, skipped + 1);
        engine::prefs().setInt(keys::kComplete, skipped + 1);
        world().loadScene("Loading");
    } else {
        world().loadScene("LevelSelection");
    }
}

void LevelManager::Completed(int star) {
    engine::log(std::to_string(currentLevel));
    record(currentLevel, star);
    world().loadScene(world().activeScene().name);
}

void LevelManager::Reset() {
    freshProgress(true);
    recomputeCurrentLevel();
    Save();
    world().loadScene(world().activeScene().name);
}

void LevelManager::MainMenu() { world().loadScene("MainMenu"); }

}  // namespace game
