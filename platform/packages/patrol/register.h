#pragma once

namespace engine::patrol {

/// Registers the waypoint-patrol package (WaypointRoute, Patrol, Rotator). Call after engine::nav::registerNav.
void registerPatrol();

}  // namespace engine::patrol
