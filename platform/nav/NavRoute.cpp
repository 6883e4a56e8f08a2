/*
 * Walks an agent along a list of points by giving it one destination at a time. onFirstFrame()
 * finds the agent and sends it to the first point; onUpdate() then polls it and moves `m_index` on
 * after each arrival.
 */
#include "platform/nav/NavRoute.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavAgent.h"

namespace engine::nav {

void NavRoute::describe(Describe<NavRoute>& d) {
    d.field("waypoints", &NavRoute::waypoints)
        .field("points", &NavRoute::points)
        .field("loop", &NavRoute::loop)
        .field("arriveDistance", &NavRoute::arriveDistance);
}

int NavRoute::pointCount() const { return static_cast<int>(waypoints.empty() ? points.size() : waypoints.size()); }

// `index` must lie within pointCount(). False means that the waypoint's object is gone.
bool NavRoute::pointAt(int index, Vec3& out) const {
    if (waypoints.empty()) {
        out = points[static_cast<std::size_t>(index)];
        return true;
    }
    const Ref<SceneObject>& w = waypoints[static_cast<std::size_t>(index)];
    if (!w) return false;
    out = w->transform().position();
    return true;
}

void NavRoute::head() {
    Vec3 target;
    if (pointAt(m_index, target)) m_agent->setDestination(target);
}

void NavRoute::onFirstFrame() {
    // The agent is looked up only here; without one, onUpdate() does nothing.
    m_agent = object().getComponent<NavAgent>();
    if (!m_agent) {
        if (!m_loggedNoAgent) logf("NavRoute on '{}' needs a NavAgent on the same object", object().path());
        m_loggedNoAgent = true;
        return;
    }
    if (pointCount() > 0) head();
}

void NavRoute::onUpdate() {
    if (!m_agent || m_done || pointCount() == 0) return;
    if (!m_agent->hasPath()) {
        // Not accepted yet (the agent was off the mesh, or the point was): keep asking.
        head();
        return;
    }
    // The distance counts only once no path search is pending.
    if (m_agent->pathPending() || m_agent->remainingDistance() > arriveDistance) return;
    ++m_reached;
    // With three points, arriving at index 2 either wraps to 0 or ends the route for good.
    if (m_index + 1 >= pointCount()) {
        if (!loop) {
            m_done = true;
            return;
        }
        m_index = 0;
    } else {
        ++m_index;
    }
    head();
}

}  // namespace engine::nav
