/*
 * Holds a process-wide list of named functions and turns it into the JSON run report. Registration
 * only stores a function; fillReport calls each one with the world at report time, so a field can
 * be registered before a level exists. The level fields read GameManager::ins at that moment and
 * give null without a manager, except score, which comes from the stored preferences, and panel,
 * which asks UIManager::ins.
 */
#include "game/ReportFields.h"

#include <utility>

#include <fmt/format.h>
#include <vector>

#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "ui/UIManager.h"

namespace game {
namespace {

// Built on first use, so a registration made during static initialization of another source file
// still finds a constructed list.
std::vector<std::pair<std::string, ReportField>>& fields() {
    static std::vector<std::pair<std::string, ReportField>> list;
    return list;
}

/// The name of the panel shown on top: the last active child of the active root panel, or the root.
nlohmann::json shownPanel() {
    const UIManager* ui = UIManager::ins.get();
    if (!ui) return nullptr;
    // The roots are tried in this order and the first active one decides; a root with no active
    // child reports its own name.
    for (const auto* root : {&ui->rootGameplay, &ui->rootMainMenu, &ui->rootInApp}) {
        if (!*root || !(*root)->activeInHierarchy()) continue;
        const auto& children = (*root)->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->object().activeSelf()) return (*it)->object().name();
        }
        return (*root)->name();
    }
    return nullptr;
}

}  // namespace

void addReportField(std::string name, ReportField field) {
    for (auto& [n, f] : fields()) {
        if (n == name) {
            f = std::move(field);
            return;
        }
    }
    fields().emplace_back(std::move(name), std::move(field));
}

void fillReport(nlohmann::json& report, engine::World& world) {
    for (const auto& [name, field] : fields()) report[name] = field(world);
}

std::string progressSummary(engine::World&) {
    const GameManager* g = GameManager::ins.get();
    if (!g) return {};
    // A negative value means the active form has no health to read and prints as a dash; 87.6
    // prints as 88.
    const float health = g->activeHealth();
    return fmt::format("targets left {} robots, {} cars, {} tanks, {} jets; health {}; form {}", g->RoboTargetsLeft,
                       g->CarTargetsLeft, g->TankTargetsLeft, g->JetTargetsLeft,
                       health < 0.f ? std::string("-") : fmt::format("{:.0f}", health), g->C_Player);
}

void registerLevelReportFields() {
    // Looks the manager up on each call instead of capturing it, since a later scene puts a new
    // instance into ins.
    auto gm = [] { return GameManager::ins.get(); };
    addReportField("level", [gm](engine::World&) -> nlohmann::json {
        if (!gm()) return nullptr;
        // levelNo counts from 0, so index 1 is reported as level 2.
        return GameManager::levelNo + 1;
    });
    addReportField("outcome", [gm](engine::World&) -> nlohmann::json {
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
        return {{"robots", g->RoboTargetsLeft}, {"cars", g->CarTargetsLeft}, {"tanks", g->TankTargetsLeft}, {"jets", g->JetTargetsLeft}};
    });
    addReportField("form", [gm](engine::World&) -> nlohmann::json {
        if (!gm()) return nullptr;
        return gm()->C_Player;
    });
    addReportField("health", [gm](engine::World&) -> nlohmann::json {
        const GameManager* g = gm();
        if (!g || g->activeHealth() < 0.f) return nullptr;
        return g->activeHealth();
    });
    addReportField("panel", [](engine::World&) -> nlohmann::json { return shownPanel(); });
}

}  // namespace game
