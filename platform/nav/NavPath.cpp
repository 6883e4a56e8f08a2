/*
 * Supplies the log names of path states and the length of a path's corner line.
 */
#include "platform/nav/NavPath.h"

namespace engine::nav {

std::string_view pathStatusName(NavPathStatus status) {
    switch (status) {
        case NavPathStatus::Complete: return "complete";
        case NavPathStatus::Partial: return "partial";
        case NavPathStatus::Invalid: return "invalid";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "invalid";
}

float NavPath::length() const {
    float total = 0.f;
    for (std::size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

}  // namespace engine::nav
