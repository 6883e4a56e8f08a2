/*
 * Keeps the list of enabled markers that the minimap reads. onEnable appends and onDisable erases,
 * with m_listed holding each marker to one entry; hiding a marker leaves it listed.
 */
#include "platform/packages/minimap/MinimapMarker.h"

#include <algorithm>
#include <vector>

namespace engine::minimap {
namespace {
std::vector<MinimapMarker*>& markers() {
    static std::vector<MinimapMarker*> list;
    return list;
}
}  // namespace

void MinimapMarker::describe(Describe<MinimapMarker>& d) {
    d.field("active", &MinimapMarker::active)
        .field("color", &MinimapMarker::color)
        .field("size", &MinimapMarker::size)
        .method("hide", &MinimapMarker::hide)
        .method("show", &MinimapMarker::show);
}

std::span<MinimapMarker* const> MinimapMarker::all() { return markers(); }

void MinimapMarker::onEnable() {
    if (m_listed) return;
    markers().push_back(this);
    m_listed = true;
}

void MinimapMarker::onDisable() {
    if (!m_listed) return;
    std::erase(markers(), this);
    m_listed = false;
}

// Unlists a marker destroyed while still enabled, so the list keeps no dangling pointer.
MinimapMarker::~MinimapMarker() { onDisable(); }

}  // namespace engine::minimap
