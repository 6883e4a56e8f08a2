/*
 * Exposes the state of the run as one line of text and as separate named JSON fields. Both read
 * the installed GameManager at the moment they are asked and keep nothing between calls. Without a
 * manager the summary is empty and the level fields are null, while the cash total still comes
 * from the preference store.
 */
#include "game/level/LevelReport.h"

#include <fmt/format.h>

#include "game/level/GameManager.h"
#include "game/level/PrefKeys.h"
#include "platform/core/Prefs.h"
#include "platform/core/ReportFields.h"
#include "platform/core/World.h"

namespace game {

// A negative health stands for no value and prints as "-". Other values are rounded to whole
// numbers, so 37.6 reads "38".
std::string progressSummary(engine::World&) {
    const GameManager* g = GameManager::ins.get();
    if (!g) return {};
    const float health = g->activeHealth();
    return fmt::format("targets left {} robots, {} cars, {} tanks, {} jets; health {}; form {}", g->RoboTargetsLeft,
                       g->CarTargetsLeft, g->TankTargetsLeft, g->JetTargetsLeft,
                       health < 0.f ? std::string("-") : fmt::format("{:.0f}", health), g->C_Player);
}

void registerLevelReportFields() {
    using engine::addReportField;
    // Looks the manager up on each call; a pointer captured at registration would not follow a
    // manager installed or replaced later.
    auto gm = [] { return GameManager::ins.get(); };
    addReportField("level", [gm](engine::World&) -> nlohmann::json {
        if (!gm()) return nullptr;
        // levelNo counts from 0, so the first level is reported as 1.
        return GameManager::levelNo + 1;
    });
    addReportField("outcome", [gm](engine::World&) -> nlohmann::json {
        // An outcome that is still empty is reported as null, which keeps it apart from a decided
        // one.
        if (!gm() || GameManager::firstOutcome().empty()) return nullptr;
        return GameManager::firstOutcome();
    });
    addReportField("score", [](engine::World& w) -> nlohmann::json { return w.prefs().getInt(keys::kScore); });
    addReportField("level_score", [gm](engine::World&) -> nlohmann::json {
        if (!gm()) return nullptr;
        return GameManager::levelScore;
    });
    addReportField("targets_left", [gm](engine::World&) -> nlohmann::json {
        const GameManager* g = gm();
        if (!g) return nullptr;
        return {{"robots", g->RoboTargetsLeft},
                {"cars", g->CarTargetsLeft},
                {"tanks", g->TankTargetsLeft},
                {"jets", g->JetTargetsLeft}};
    });
    addReportField("form", [gm](engine::World&) -> nlohmann::json {
        if (!gm()) return nullptr;
        return gm()->C_Player;
    });
    addReportField("health", [gm](engine::World&) -> nlohmann::json {
        const GameManager* g = gm();
        // Negative health becomes null here, matching the "-" of the summary.
        if (!g || g->activeHealth() < 0.f) return nullptr;
        return g->activeHealth();
    });
}

}  // namespace game
