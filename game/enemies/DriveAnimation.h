#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Registry.h"

namespace engine::anim {
class ClipPlayer;
}

namespace game {

/// Turns a vehicle's wheels as it drives: plays `clip` on the object's ClipPlayer at the pace of the
/// ground it covers (one pass of the clip per `metresPerPass` driven), and holds the
/// wheels still while the vehicle stands. The motion is read from the object's own position from
/// frame to frame, so it follows whatever moves the vehicle (its nav agent, a patrol, a push).
class DriveAnimation : public engine::Component {
public:
    std::string clip = "Drive";
    float metresPerPass = 1.63f;  ///< a wheel's circumference when the clip turns it once
    float standingSpeed = 0.05f;  ///< metres per second below which the vehicle counts as standing

    static void describe(engine::Describe<DriveAnimation>& d);

    void onEnable() override;
    void onUpdate() override;

    /// Metres per second over the ground in the last frame (along the vehicle's forward, so reversing is negative).
    float speed() const { return m_speed; }

private:
    engine::anim::ClipPlayer* m_player = nullptr;
    engine::Vec3 m_last{0.f};
    float m_speed = 0.f;
};

}  // namespace game
