/*
 * Forwards an agent's commands and queries to the world's navigation service, which does the path
 * and movement work. The service pointer is held from enable to disable; outside that span, or in
 * a world without the service, commands have no effect and queries answer false, zero or a cleared
 * path.
 */
#include "platform/nav/NavAgent.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/nav/Navigation.h"

namespace engine::nav {

void NavAgent::describe(Describe<NavAgent>& d) {
    d.field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("acceleration", &NavAgent::acceleration)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("baseOffset", &NavAgent::baseOffset)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("areaMask", &NavAgent::areaMask)
        .field("updateRotation", &NavAgent::updateRotation)
        .field("isStopped", &NavAgent::isStopped)
        .method("resetPath", &NavAgent::resetPath);
}

void NavAgent::onEnable() {
    m_navigation = world().service<Navigation>();
    if (!m_navigation) {
        logf("NavAgent '{}' will not move: the world has no navigation service (add engine::nav::Navigation)",
             object().path());
        // The pointer stays null here, which the other methods check, so the agent remains usable
        // but idle until it is enabled again.
        return;
    }
    m_navigation->addAgent(*this);
}

void NavAgent::onDisable() {
    // The agent must leave the service before the pointer is dropped. It is null when enabling
    // found no service.
    if (m_navigation) m_navigation->removeAgent(*this);
    m_navigation = nullptr;
}

bool NavAgent::setDestination(const Vec3& target) {
    return m_navigation && m_navigation->setDestination(*this, target);
}

void NavAgent::resetPath() {
    if (m_navigation) m_navigation->resetPath(*this);
}

bool NavAgent::warp(const Vec3& position) { return m_navigation && m_navigation->warp(*this, position); }

float NavAgent::remainingDistance() const { return m_navigation ? m_navigation->remainingDistance(*this) : 0.f; }

bool NavAgent::pathPending() const { return m_navigation && m_navigation->pathPending(*this); }

Vec3 NavAgent::velocity() const { return m_navigation ? m_navigation->velocity(*this) : Vec3(0.f); }

NavPathStatus NavAgent::calculatePath(const Vec3& target, NavPath& path) const {
    // The caller's path is cleared so that an earlier result cannot be taken for this one.
    if (!m_navigation) {
        path.clear();
        return path.status;
    }
    // The search starts from the agent's point on the mesh, not from its transform, which
    // baseOffset may raise above it.
    return m_navigation->mesh().calculatePath(m_navigation->meshPosition(*this), target, areaMask, path);
}

}  // namespace engine::nav
