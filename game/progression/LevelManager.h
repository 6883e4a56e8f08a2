#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level/LevelProgress.h"
#include "game/progression/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
template <class T>
class Describe;
struct Texture;
}  // namespace engine

namespace game {

/// The level-selection manager: which levels are unlocked and how many stars each earned, kept in
/// "LevelData.dat" in the data folder, and the level buttons of the selection screen (one instance of
/// `IconPrefab` per level under `parentFirst`, named by its level number).
///
/// The first instance survives scene loads (`ins`); a later one removes its own object at the end of
/// the frame but still builds its own scene's buttons and reads the file. Buttons read from `ins`.
class LevelManager : public engine::Component, public LevelProgress {
public:
    static engine::Ref<LevelManager> ins;

    /// The record last read from or written to the file.
    std::optional<LevelData> data;
    int TotalLevels = 0;
    engine::Ref<engine::SceneObject> parentFirst;
    engine::Ref<engine::SceneObject> IconPrefab;
    /// Stars per level, index = level number - 1.
    std::vector<int> Stars;
    int highScore = 0;
    /// Unlock flag per level, index = level number - 1.
    std::vector<bool> Levels;
    bool IsGameStartedFirstTime = true;
    /// Number (1-based) of the highest unlocked level.
    int currentLevel = 0;
    /// Layout styles: plain buttons, or buttons with a picture per level from `icon`.
    bool zigzag = false;
    bool icons = false;
    std::vector<std::shared_ptr<engine::Texture>> icon;

    static void describe(engine::Describe<LevelManager>& d);

    void onCreate() override;
    void onRemove() override;

    void MakeSingleton();
    void InitializeLevel();
    void InitializeIcon();
    void InitializVariables();
    /// Reads the file into `data` when it holds a LevelData; anything else leaves `data` as it was.
    void Load();
    /// Copies the progress into `data` and replaces the file whole; a failure is logged and the old file stays.
    void Save();
    /// Records the level in preference "Complete" as won with `star` stars: the level keeps its best
    /// result and the next level unlocks (none after the last). Then reloads the active scene.
    void LevelCompleted(int star);
    /// A level skipped by its rewarded video: recorded as LevelCompleted does, then the next level starts
    /// through the loading screen (the level selection after the last level).
    void LevelSkipped(int star);
    /// A skipped level counts as won with three stars.
    void levelSkipped() override { LevelSkipped(3); }
    void levelCompleted(int stars) override { LevelCompleted(stars); }
    int starsOf(std::size_t level) const override { return level < Stars.size() ? Stars[level] : 0; }
    /// As LevelCompleted, for the level `currentLevel`.
    void Completed(int star);
    /// Back to the fresh progress, with the first-time flag stored; reloads the active scene.
    void Reset();
    void MainMenu();

    /// The progress file's path in the current world's data folder.
    std::filesystem::path filePath() const;
    /// False after a Save that could not write the file (the progress then lives in memory only).
    bool lastSaveSucceeded() const { return m_lastSaveSucceeded; }

private:
    void createButtons();
    void freshProgress(bool firstTimeFlag);
    void recomputeCurrentLevel();
    void record(int level, int star);

    /// Why the last Load found a file it could not use; empty when it read one or found none.
    std::string m_loadProblem;
    bool m_lastSaveSucceeded = true;
};

}  // namespace game
