#pragma once

#include <string>
#include <vector>

#include "platform/core/BoundEvent.h"
#include "platform/core/MathUtil.h"
#include "platform/packages/character/Health.h"

namespace engine {
class CharacterMover;
}

namespace engine::character {

/// The third-person controller of a ground form: walks and runs on its object's CharacterMover from
/// the "Horizontal"/"Vertical" virtual axes (relative to the main camera's heading), turns to face
/// where it goes, jumps, and strikes with punches and kicks. It is the form's Health as well, and
/// keeps stamina: running drains it, jumps and strikes cost it, resting refills it.
///
/// Strikes hit every object in a sphere in front of the character whose root tag is in `meleeTags`,
/// once per strike and root, and invoke the strike's event (where designers bind the hit sounds).
/// A dead character no longer moves or strikes, but still falls.
class CharacterController : public Health {
public:
    float currentStamina = 100.f;
    float maxStamina = 100.f;

    float walkSpeed = 3.f;          ///< m/s
    float runSpeed = 6.5f;          ///< m/s, while the run key is held and stamina lasts
    float turnSpeed = 720.f;        ///< degrees per second towards the direction of travel
    float jumpHeight = 1.2f;        ///< metres
    float gravity = 20.f;           ///< m/s², downwards
    float runStaminaCost = 12.f;    ///< stamina per second of running
    float jumpStaminaCost = 10.f;
    float strikeStaminaCost = 4.f;
    float staminaRegen = 10.f;      ///< stamina per second while not running

    float punchDamage = 10.f;
    float kickDamage = 20.f;
    float strikeRange = 1.2f;       ///< metres ahead of the body where the strike sphere sits
    float strikeRadius = 0.9f;      ///< metres
    float strikeCooldown = 0.35f;   ///< seconds between two strikes
    std::vector<std::string> meleeTags{"Enemy"};

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string runKey = "Run";
    std::string jumpKey = "Jump";
    std::string punchKey = "Fire1";
    std::string kickKey = "Fire2";
    /// Off: the controller ignores input (a form driven by a cut scene or a test).
    bool readInput = true;

    BoundEvent onRightPunch;
    BoundEvent onLeftPunch;
    BoundEvent onKick;

    static void describe(Describe<CharacterController>& d);

    /// Adds `amount` to current stamina, clamped to 0..maxStamina.
    void changeStamina(float amount);
    /// Adds `amount` to maxStamina, not below 0; current stamina is lowered to a smaller maximum.
    void changeMaxStamina(float amount);

    /// Moves for one frame as the axes `input` (x right, y forward, each -1..1) and the run flag ask.
    void drive(Vec2 input, bool run, float dt);
    /// Starts a jump when standing and stamina allows; answers whether it did.
    bool jump();
    /// Strikes now unless the last strike is within the cooldown; answers the roots hit.
    int punch();
    int kick();

    bool isGrounded() const;
    bool isRunning() const { return m_running; }

    void onCreate() override;
    void onUpdate() override;

protected:
    void onDied() override;

private:
    int strike(float damage, const BoundEvent& event);

    Ref<CharacterMover> m_mover;
    float m_verticalSpeed = 0.f;
    double m_lastStrike = -1e9;
    bool m_nextPunchRight = true;
    bool m_running = false;
};

}  // namespace engine::character
