#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class World;

/// Computes one field of the run report from the world at the end of a run.
using ReportField = std::function<nlohmann::json(World& world)>;

/// Adds a field the headless report carries (a later registration of the same name replaces it).
/// Each game folder adds its own fields from its register function.
void addReportField(std::string name, ReportField field);

/// Writes every registered field into `report`. The runner calls it; it knows no game class.
void fillReport(nlohmann::json& report, World& world);

}  // namespace engine
