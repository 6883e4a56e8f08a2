#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

/// Computes one field of the run report from the world at the end of a run.
using ReportField = std::function<nlohmann::json(engine::World& world)>;

/// Adds a field the headless report carries (a later registration of the same name replaces it).
/// Each game folder adds its own fields from its register function.
void addReportField(std::string name, ReportField field);

/// Writes every registered game field into `report`. The runner calls it; it knows no game class.
void fillReport(nlohmann::json& report, engine::World& world);

/// A few words on the running level for the headless progress line ("targets left 3 robots, 2 cars,
/// 0 tanks, 0 jets; health 100; form 0"), or empty outside a level.
std::string progressSummary(engine::World& world);

/// The level controller's fields: level, outcome, score, level_score, targets_left, form, health, panel.
void registerLevelReportFields();

}  // namespace game
