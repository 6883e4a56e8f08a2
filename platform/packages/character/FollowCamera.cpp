/*
 * Each late update takes the target's heading, adds the orbit and framing swings, and eases the
 * camera's yaw toward the sum. The position behind the target follows from that yaw, then is
 * shortened along the line from the look point if rays meet an obstacle, and the camera is aimed
 * last. Orbit, frame swing and yaw carry over from frame to frame; m_placed tells whether there is
 * an earlier placing to ease from.
 */
#include "platform/packages/character/FollowCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/character/Damage.h"
#include "platform/packages/character/Health.h"
#include "platform/packages/minimap/MinimapMarker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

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
        .field("solidObstacles", &FollowCamera::solidObstacles)
        .field("frameTag", &FollowCamera::frameTag)
        .field("frameRange", &FollowCamera::frameRange)
        .field("frameSwing", &FollowCamera::frameSwing)
        .method("snap", &FollowCamera::snap);
}

void FollowCamera::onEnable() { m_placed = false; }

// Nothing moves here: the next late update with a target takes yaw and frame swing in full instead
// of easing. The orbit swing is kept.
void FollowCamera::snap() { m_placed = false; }

void FollowCamera::onLateUpdate() { place(time().deltaTime); }

void FollowCamera::place(float dt) {
    if (!target) return;
    const Transform& t = target->transform();
    const float facing = t.eulerAngles().y;
    if (!orbitAxis.empty()) {
        if (const input::Input* in = input::Input::current()) m_orbit += in->getAxis(orbitAxis) * orbitSpeed;
        // Wraps the swing into -180..180, so 190 becomes -170.
        m_orbit = std::fmod(m_orbit + 540.f, 360.f) - 180.f;
        // A target turning toward the swung view uses the swing up: a form that walks where the
        // camera looks (its stick is read from the camera) then settles there, instead of chasing a
        // view that keeps swinging ahead of it.
        if (m_placed) {
            // Needs a heading from an earlier placing, hence the m_placed test. The wrap keeps a
            // step across north small: from 350 to 10 is 20, not -340.
            const float turned = std::fmod(facing - m_lastHeading + 540.f, 360.f) - 180.f;
            // Only a turn with the same sign as the swing uses it up, and never past zero: with a
            // swing of 30, a turn of 10 leaves 20 and a turn of 40 leaves 0.
            if (turned * m_orbit > 0.f)
                m_orbit -= std::copysign(std::min(std::abs(turned), std::abs(m_orbit)), m_orbit);
        }
    }
    m_lastHeading = facing;
    const Vec3 look = t.position() + Vec3(0.f, lookHeight, 0.f);
    // The yaw passed in leaves out m_frame, so the wanted swing does not depend on the swing
    // already applied.
    const float wantFrame = frameTag.empty() ? 0.f : framing(look, facing + m_orbit);
    // The exponential makes easing independent of frame rate: two frames of half the length leave
    // the same remainder as one. At 6 per second and 1/60 s, k is about 0.095.
    const float k = m_placed ? 1.f - std::exp(-turnSmoothing * dt) : 1.f;
    m_frame += (wantFrame - m_frame) * k;
    const float targetYaw = facing + m_orbit + m_frame;
    if (!m_placed) {
        m_yaw = targetYaw;
        m_placed = true;
    } else {
        float delta = std::fmod(targetYaw - m_yaw + 540.f, 360.f) - 180.f;
        m_yaw += delta * k;
    }
    const Quat heading = euler(Vec3(0.f, m_yaw, 0.f));
    const Vec3 back = heading * vec3::forward * -distance;
    Vec3 position = t.position() + back + Vec3(0.f, height, 0.f);
    if (!obstacleTag.empty() || solidObstacles) {
        const Vec3 line = position - look;
        const float full = glm::length(line);
        const float clear = full > 1e-4f ? clearance(look, position, full) : full;
        // Applied after the easing, so the pull-in takes effect within the frame. An obstacle 2 m
        // along the line puts the camera 1.7 m from the look point.
        if (clear < full) position = look + line * (std::max(0.f, clear - kObstacleMargin) / full);
    }
    transform().setPosition(position);
    transform().lookAt(look);
}

float FollowCamera::clearance(const Vec3& look, const Vec3& position, float full) const {
    // The centre line and four beside it, as far apart as the camera's near corners: a pole the
    // centre line misses would otherwise fill the view from up close.
    const Vec3 dir = (position - look) / full;
    Vec3 side = glm::cross(dir, vec3::up);
    // A line straight up or down has no cross product with up to normalize, so the world x axis
    // stands in.
    side = glm::length(side) > 1e-4f ? glm::normalize(side) * kNearHalfWidth : Vec3(kNearHalfWidth, 0.f, 0.f);
    const Vec3 up = glm::normalize(glm::cross(side, dir)) * (kNearHalfWidth * 0.6f);
    const std::array<Vec3, 5> offsets{Vec3(0.f), side, -side, up, -up};
    const SceneObject* self = target ? &target->transform().root()->object() : nullptr;
    float nearest = full;
    std::array<physics::RaycastHit, 16> hits;
    for (const Vec3& o : offsets) {
        const int n = physics::Physics::raycastAll(look + o, dir, hits, full);
        for (int i = 0; i < n; ++i) {
            const physics::RaycastHit& h = hits[static_cast<std::size_t>(i)];
            // Every hit along the line, so a trigger (an enemy's detection sphere) in front of a wall
            // does not hide it; the nearest solid obstacle wins.
            if (!h.collider || h.collider->isTrigger || !h.object()) continue;
            if (&h.collider->root() == self) continue;
            bool counts = !obstacleTag.empty() && h.object()->compareTag(obstacleTag);
            // Health is looked up from the collider's body, so a limb's collider counts as part of
            // its character. An object with obstacleTag has already counted, Health or not.
            if (!counts && solidObstacles) counts = !findHealth(Damage::bodyOf(*h.collider));
            if (counts) nearest = std::min(nearest, h.distance);
        }
    }
    return nearest;
}

float FollowCamera::framing(const Vec3& look, float yaw) {
    m_found.clear();
    world().findAllWithTag(frameTag, m_found);
    const SceneObject* best = nullptr;
    // Starting at the range makes it the limit: an enemy at exactly frameRange is not taken, and
    // of two equally near the first found stays.
    float bestDistance = frameRange;
    for (const SceneObject* o : m_found) {
        const Health* h = findHealth(*const_cast<SceneObject*>(o));
        const auto* marker = o->getComponent<minimap::MinimapMarker>();
        if (!h || h->isDead() || !marker || !marker->shown()) continue;
        const Vec3 p = o->transform().position();
        const float d = glm::length(Vec2(p.x - look.x, p.z - look.z));
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    if (!best) return 0.f;
    // The enemy's bearing as seen from where the camera would stand, against the view's half width.
    const Quat heading = euler(Vec3(0.f, yaw, 0.f));
    const Vec3 eye = look + heading * vec3::forward * -distance;
    const Vec3 to = best->transform().position() - eye;
    const float bearing = glm::degrees(std::atan2(to.x, to.z));
    const float off = std::fmod(bearing - yaw + 540.f, 360.f) - 180.f;
    float halfWidth = 35.f;
    if (const auto* cam = object().getComponent<render::Camera>()) {
        // Treats fieldOfView as the vertical angle and widens it by the aspect through the
        // tangent: 60 degrees at 16:9 gives a half width of about 45.7.
        halfWidth = glm::degrees(std::atan(std::tan(glm::radians(cam->fieldOfView * 0.5f)) * cam->aspect()));
    }
    // Keeps the enemy off the very edge. With a half width of 35 the limit is 26.25: an enemy 40
    // degrees off asks for a swing of 13.75, and one 90 off for 63.75, cut to a frameSwing of 50.
    const float inside = halfWidth * 0.75f;
    if (std::abs(off) <= inside) return 0.f;
    return std::clamp(off - std::copysign(inside, off), -frameSwing, frameSwing);
}

}  // namespace engine::character
