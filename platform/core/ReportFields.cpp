/*
 * Keeps one process-wide list of named callbacks and runs them in registration order against a
 * world to fill a JSON report.
 */
#include "platform/core/ReportFields.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<std::pair<std::string, ReportField>>& fields() {
    static std::vector<std::pair<std::string, ReportField>> list;
    return list;
}

}  // namespace

void addReportField(std::string name, ReportField field) {
    for (auto& [n, f] : fields()) {
        if (n == name) {
            // Replacing in place keeps the field's original position in the list.
            f = std::move(field);
            return;
        }
    }
    fields().emplace_back(std::move(name), std::move(field));
}

void fillReport(nlohmann::json& report, World& world) {
    for (const auto& [name, field] : fields()) report[name] = field(world);
}

}  // namespace engine
