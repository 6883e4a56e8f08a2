#include "platform/packages/character/FollowCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace engine::character {

void FollowCamera::describe(Describe<FollowCamera>& d) {
    d.field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("turnSmoothing", &FollowCamera::turnSmoothing)
        .field("orbitAxis", &FollowCamera::orbitAxis)
        .field("orbitSpeed", &FollowCamera::orbitSpeed)
        .field("obstacleTag", &FollowCamera::obstacleTag)
        .method("snap", &FollowCamera::snap);
}

void FollowCamera::onEnable() { m_placed = false; }

void FollowCamera::snap() { m_placed = false; }

void FollowCamera::onLateUpdate() { place(time().deltaTime); }

void FollowCamera::place(float dt) {
    if (!target) return;
    const Transform& t = target->transform();
    const float facing = t.eulerAngles().y;
    if (!orbitAxis.empty()) {
        if (const input::Input* in = input::Input::current()) m_orbit += in->getAxis(orbitAxis) * orbitSpeed;
        m_orbit = std::fmod(m_orbit + 540.f, 360.f) - 180.f;
        // A target turning toward the swung view uses the swing up: a form that walks where the
        // camera looks (its stick is read from the camera) then settles there, instead of chasing a
        // view that keeps swinging ahead of it.
        if (m_placed) {
            const float turned = std::fmod(facing - m_lastHeading + 540.f, 360.f) - 180.f;
            if (turned * m_orbit > 0.f) m_orbit -= std::copysign(std::min(std::abs(turned), std::abs(m_orbit)), m_orbit);
        }
    }
    m_lastHeading = facing;
    const float targetYaw = facing + m_orbit;
    if (!m_placed) {
        m_yaw = targetYaw;
        m_placed = true;
    } else {
        float delta = std::fmod(targetYaw - m_yaw + 540.f, 360.f) - 180.f;
        const float k = 1.f - std::exp(-turnSmoothing * dt);
        m_yaw += delta * k;
    }
    const Quat heading = euler(Vec3(0.f, m_yaw, 0.f));
    const Vec3 back = heading * vec3::forward * -distance;
    const Vec3 look = t.position() + Vec3(0.f, lookHeight, 0.f);
    Vec3 position = t.position() + back + Vec3(0.f, height, 0.f);
    if (!obstacleTag.empty()) {
        // Every hit along the line, so a trigger (an enemy's detection sphere) in front of a wall does
        // not hide it; the nearest solid obstacle with the tag wins.
        const Vec3 line = position - look;
        const float full = glm::length(line);
        std::array<RaycastHit, 16> hits;
        const int n = full > 1e-4f ? Physics::raycastAll(look, line / full, hits, full) : 0;
        float nearest = full;
        for (int i = 0; i < n; ++i) {
            const RaycastHit& h = hits[static_cast<std::size_t>(i)];
            if (h.collider && !h.collider->isTrigger && h.object() && h.object()->compareTag(obstacleTag)) {
                nearest = std::min(nearest, h.distance);
            }
        }
        if (nearest < full) position = look + line * (std::max(0.f, nearest - kObstacleMargin) / full);
    }
    transform().setPosition(position);
    transform().lookAt(look);
}

}  // namespace engine::character
