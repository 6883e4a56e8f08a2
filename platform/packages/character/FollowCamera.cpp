#include "platform/packages/character/FollowCamera.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace engine::character {

void FollowCamera::describe(Describe<FollowCamera>& d) {
    d.field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("turnSmoothing", &FollowCamera::turnSmoothing)
        .field("orbitAxis", &FollowCamera::orbitAxis)
        .field("orbitSpeed", &FollowCamera::orbitSpeed)
        .method("snap", &FollowCamera::snap);
}

void FollowCamera::onEnable() { m_placed = false; }

void FollowCamera::snap() { m_placed = false; }

void FollowCamera::onLateUpdate() { place(time().deltaTime); }

void FollowCamera::place(float dt) {
    if (!target) return;
    const Transform& t = target->transform();
    if (!orbitAxis.empty()) {
        if (const input::Input* in = input::Input::current()) m_orbit += in->getAxis(orbitAxis) * orbitSpeed;
    }
    const float targetYaw = t.eulerAngles().y + m_orbit;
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
    const Vec3 position = t.position() + back + Vec3(0.f, height, 0.f);
    transform().setPosition(position);
    transform().lookAt(t.position() + Vec3(0.f, lookHeight, 0.f));
}

}  // namespace engine::character
