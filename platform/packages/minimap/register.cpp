/*
 * Adds the minimap's controller and marker types to the shared registry, so both can be looked up
 * by the names given here.
 */
#include "platform/packages/minimap/register.h"

#include "platform/core/Registry.h"
#include "platform/packages/minimap/MinimapController.h"
#include "platform/packages/minimap/MinimapMarker.h"

namespace engine::minimap {

void registerMinimap() {
    Registry& r = registry();
    r.component<MinimapController>("MinimapController");
    r.component<MinimapMarker>("MinimapMarker");
}

}  // namespace engine::minimap
