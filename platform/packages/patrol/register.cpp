/*
 * Adds the route, patrol and rotator component types to the shared registry, each under the name
 * of its class.
 */
#include "platform/packages/patrol/register.h"

#include "platform/core/Registry.h"
#include "platform/packages/patrol/Patrol.h"
#include "platform/packages/patrol/Rotator.h"
#include "platform/packages/patrol/WaypointRoute.h"

namespace engine::patrol {

void registerPatrol() {
    Registry& r = registry();
    r.component<WaypointRoute>("WaypointRoute");
    r.component<Patrol>("Patrol");
    r.component<Rotator>("Rotator");
}

}  // namespace engine::patrol
