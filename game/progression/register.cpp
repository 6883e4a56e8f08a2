#include "game/progression/register.h"

#include <optional>
#include <string>
#include <vector>

#include "game/progression/CutSceneManager.h"
#include "game/progression/LevelData.h"
#include "game/progression/LevelInit.h"
#include "game/progression/LevelManager.h"
#include "game/progression/Levels.h"
#include "game/progression/Loading.h"
#include "game/progression/Player.h"
#include "game/progression/SaveFiles.h"
#include "game/progression/SceneButtons.h"
#include "game/progression/loadingPanel.h"
#include "platform/core/Registry.h"
#include "platform/core/ReportFields.h"
#include "platform/core/World.h"

namespace game {

void registerProgression() {
    auto& r = engine::registry();
    r.component<LevelManager>("LevelManger");
    r.component<selection::Levels>("Levels");
    r.component<Player>("Player");
    r.component<Loading>("Loading");
    r.component<loadingPanel>("loadingPanel");
    r.component<CutSceneManager>("CutSceneManager");
    r.component<SceneButtons>("test");
    r.component<LevelInit>("LevelInit");

    // The level selection's progress as the next start will find it: read back from the file, with
    // `saved` false when the last save failed or the file does not hold what the game shows (null
    // before a manager exists). When the file cannot be read the shown progress is reported instead.
    engine::addReportField("progress", [](engine::World& world) -> nlohmann::json {
        const LevelManager* m = LevelManager::ins.get();
        if (!m) return nullptr;
        const std::optional<std::string> bytes = readSaveFile(world.dataDir() / "LevelData.dat");
        const std::optional<LevelData> stored = bytes ? LevelData::deserialize(*bytes) : std::nullopt;
        const bool matches = stored && stored->Levels == m->Levels && stored->Stars == m->Stars;
        const std::vector<bool>& unlocked = stored ? stored->Levels : m->Levels;
        int current = 0;
        for (std::size_t i = 0; i < unlocked.size(); ++i) {
            if (unlocked[i]) current = static_cast<int>(i) + 1;
        }
        return {{"current_level", current},
                {"unlocked", unlocked},
                {"stars", stored ? stored->Stars : m->Stars},
                {"saved", m->lastSaveSucceeded() && matches}};
    });
}

}  // namespace game
