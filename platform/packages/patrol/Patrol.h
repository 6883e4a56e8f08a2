#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::nav {
class NavAgent;
}

namespace engine::patrol {

class WaypointRoute;

/// Drives its object from waypoint to waypoint of a route, for as long as it is enabled and not
/// interrupted.
///
/// With a NavAgent on the same object (cars, tanks; jets, whose agent's base offset holds them above
/// the mesh) the patrol gives the agent each waypoint as its destination; without one it moves the
/// object itself in a straight line, turning toward the next point. A waypoint counts as reached
/// within `arriveDistance` metres measured over the ground (so a jet high above a point reaches it),
/// or when the agent's path toward it has run out (a point it cannot reach is passed by).
///
/// `interrupt()` halts the object where it is and sets `interrupted`; `reset()` clears it and
/// resumes toward the waypoint the object was heading for. Setting `interrupted` directly halts it
/// at the next frame. A disabled patrol halts its agent too: it drives nothing.
class Patrol : public Component {
public:
    Ref<WaypointRoute> route;
    float speed = 8.f;           ///< m/s while patrolling; 0 keeps the agent's own speed
    float arriveDistance = 2.f;  ///< metres over the ground
    float waitTime = 0.f;        ///< seconds spent standing at each waypoint
    float turnSpeed = 120.f;     ///< degrees/s, objects moved without an agent
    bool startAtNearest = true;  ///< begin with the nearest waypoint instead of the first
    bool interrupted = false;

    static void describe(Describe<Patrol>& d);

    /// Halts the object where it is until `reset()`.
    void interrupt();
    /// Clears the interrupt and any wait and heads for the current waypoint again.
    void reset();

    /// Index in the route of the waypoint being headed for; -1 before the first frame or without route.
    int currentWaypoint() const { return m_index; }
    /// Standing at a waypoint for `waitTime`.
    bool waiting() const { return m_waitLeft > 0.f; }

    void onCreate() override;
    void onEnable() override;
    void onFirstFrame() override;
    void onUpdate() override;
    void onDisable() override;

private:
    void halt();
    void advance();
    void driveAgent(const Vec3& goal);
    void moveDirectly(const Vec3& goal);

    nav::NavAgent* m_agent = nullptr;
    int m_index = -1;
    int m_direction = 1;
    float m_waitLeft = 0.f;
    bool m_needsDestination = true;
    bool m_loggedNoRoute = false;
};

}  // namespace engine::patrol
