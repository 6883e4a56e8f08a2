/*
 * Enters the progression components into the engine's registry under fixed names and adds the
 * level progress to the run report.
 */
#include "progression/register.h"

#include "game/ReportFields.h"
#include "platform/core/Registry.h"
#include "progression/CutSceneManager.h"
#include "progression/LevelInit.h"
#include "progression/LevelManger.h"
#include "progression/Levels.h"
#include "progression/Loading.h"
#include "progression/Player.h"
#include "progression/loadingPanel.h"
#include "progression/test.h"

namespace game {

void registerProgression() {
    auto& r = engine::registry();
    r.component<LevelManger>("LevelManger");
    // The namespace is needed here, because plain Levels in game is the level controller's record.
    r.component<selection::Levels>("Levels");
    r.component<Player>("Player");
    r.component<Loading>("Loading");
    r.component<loadingPanel>("loadingPanel");
    r.component<CutSceneManager>("CutSceneManager");
    r.component<test>("test");
    r.component<LevelInit>("LevelInit");

    // The level selection's progress, from the surviving manager (null before one exists).
    addReportField("progress", [](engine::World&) -> nlohmann::json {
        // Looked up each time the report is filled, not at registration, so the field follows the
        // manager that exists at that moment.
        const LevelManger* m = LevelManger::ins.get();
        if (!m) return nullptr;
        return {{"current_level", m->currentLevel}, {"unlocked", m->Levels}, {"stars", m->Stars}};
    });
}

}  // namespace game
