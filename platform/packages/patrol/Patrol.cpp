/*
 * Walks an object along a WaypointRoute, one decision per onUpdate: stand still, wait, move on to
 * the next waypoint, or keep driving. Movement goes through the NavAgent found in onCreate, or
 * straight through the transform when there is none. m_index is the current waypoint, and
 * m_needsDestination records that the agent hasn't yet accepted it, so every change of waypoint or
 * restart must set that flag.
 */
#include "platform/packages/patrol/Patrol.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/packages/patrol/WaypointRoute.h"

namespace engine::patrol {

namespace {

// Ignores height: points (0, 50, 0) and (3, 0, 4) are 5 apart.
float groundDistance(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

void Patrol::describe(Describe<Patrol>& d) {
    d.field("route", &Patrol::route)
        .field("speed", &Patrol::speed)
        .field("arriveDistance", &Patrol::arriveDistance)
        .field("waitTime", &Patrol::waitTime)
        .field("turnSpeed", &Patrol::turnSpeed)
        .field("startAtNearest", &Patrol::startAtNearest)
        .field("interrupted", &Patrol::interrupted)
        .method("interrupt", &Patrol::interrupt)
        .method("reset", &Patrol::reset);
}

void Patrol::onCreate() { m_agent = object().getComponent<nav::NavAgent>(); }

void Patrol::onEnable() { m_needsDestination = true; }

void Patrol::onFirstFrame() {
    if (!route || route->count() == 0) return;
    m_index = startAtNearest ? route->nearest(transform().position()) : 0;
}

void Patrol::interrupt() {
    interrupted = true;
    halt();
}

void Patrol::reset() {
    interrupted = false;
    m_waitLeft = 0.f;
    m_needsDestination = true;
    // A disabled patrol leaves its agent stopped; driveAgent releases it once updates run again.
    if (m_agent && isActiveAndEnabled()) m_agent->isStopped = false;
}

void Patrol::halt() {
    if (m_agent) m_agent->isStopped = true;
}

void Patrol::onDisable() { halt(); }

void Patrol::onUpdate() {
    if (!route || route->count() == 0) {
        if (!m_loggedNoRoute) {
            m_loggedNoRoute = true;
            logf("Patrol '{}' has no route with waypoints; it stays where it is", object().path());
        }
        return;
    }
    if (interrupted) {
        halt();
        return;
    }
    // Covers the initial -1, when the route arrived after the first frame, and an index left over
    // from a longer route.
    if (m_index < 0 || m_index >= route->count()) m_index = 0;
    if (m_waitLeft > 0.f) {
        m_waitLeft -= time().deltaTime;
        if (m_waitLeft > 0.f) return;
        m_waitLeft = 0.f;
        advance();
    }

    const Vec3 goal = route->point(m_index);
    bool arrived = groundDistance(transform().position(), goal) <= arriveDistance;
    // The agent's remaining distance counts only once it has accepted this waypoint and finished
    // planning; otherwise it could describe the previous path.
    if (!arrived && m_agent && !m_needsDestination && m_agent->hasPath() && !m_agent->pathPending()) {
        arrived = m_agent->remainingDistance() <= arriveDistance;
    }
    if (arrived) {
        if (waitTime > 0.f) {
            // m_index stays on this waypoint during the wait; the advance happens when the timer
            // runs out.
            m_waitLeft = waitTime;
            halt();
            return;
        }
        advance();
    }

    if (m_agent) {
        driveAgent(route->point(m_index));
    } else {
        moveDirectly(route->point(m_index));
    }
}

void Patrol::advance() {
    m_index = route->next(m_index, m_direction);
    m_needsDestination = true;
}

void Patrol::driveAgent(const Vec3& goal) {
    if (speed > 0.f) m_agent->speed = speed;
    m_agent->isStopped = false;
    // A refused destination leaves the flag set, so the request is repeated next frame.
    if (m_needsDestination && m_agent->setDestination(goal)) m_needsDestination = false;
}

void Patrol::moveDirectly(const Vec3& goal) {
    Transform& t = transform();
    const Vec3 to = goal - t.position();
    // Within 0.1 mm of the goal there is nothing left to move or turn toward.
    if (glm::dot(to, to) < 1e-8f) return;
    const float dt = time().deltaTime;
    t.setPosition(moveTowards(t.position(), goal, speed * dt));
    const Vec3 flat{to.x, 0.f, to.z};
    // A goal directly above or below has no heading, and normalizing a zero vector would give NaN.
    if (glm::dot(flat, flat) > 1e-6f) {
        t.setRotation(rotateTowards(t.rotation(), lookRotation(glm::normalize(flat)), turnSpeed * dt));
    }
}

}  // namespace engine::patrol
