/*
 * Derives a signed speed from the change in position between two frames and turns its magnitude
 * into the clip player's speed, measuring from the position `onEnable` stores.
 */
#include "game/enemies/DriveAnimation.h"

#include <cmath>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace game {

void DriveAnimation::describe(engine::Describe<DriveAnimation>& d) {
    d.field("clip", &DriveAnimation::clip)
        .field("metresPerPass", &DriveAnimation::metresPerPass)
        .field("standingSpeed", &DriveAnimation::standingSpeed);
}

void DriveAnimation::onEnable() {
    m_player = object().getComponent<engine::anim::ClipPlayer>();
    m_last = transform().position();
    m_speed = 0.f;
}

void DriveAnimation::onUpdate() {
    const engine::Vec3 now = transform().position();
    const float dt = time().deltaTime;
    // Only movement along forward counts, so sliding sideways turns no wheels; a frame time of 0
    // gives speed 0.
    m_speed = dt > 0.f ? glm::dot(now - m_last, transform().forward()) / dt : 0.f;
    m_last = now;
    if (!m_player) return;
    if (std::abs(m_speed) < standingSpeed || metresPerPass <= 0.f) {
        m_player->speed = 0.f;  // the wheels stay as they stopped, not back at their first pose
        return;
    }
    m_player->play(clip);
    // At 3.26 metres per second and 1.63 metres per pass this gives 2.
    m_player->speed = std::abs(m_speed) / metresPerPass;
}

}  // namespace game
