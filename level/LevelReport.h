#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

/// A few words on the running level for the headless progress line ("targets left 3 robots, 2 cars,
/// 0 tanks, 0 jets; health 100; form 0"), or empty outside a level.
std::string progressSummary(engine::World& world);

/// The level controller's report fields: level, outcome, score, level_score, targets_left, form, health.
void registerLevelReportFields();

}  // namespace game
