#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/BoundEvent.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/packages/character/Health.h"

namespace engine {
class SceneObject;
namespace physics {
class CharacterMover;
}
namespace anim {
class Animator;
}
}  // namespace engine

namespace engine::character {

/// The third-person controller of a ground form: walks and runs on its object's CharacterMover from
/// the "Horizontal"/"Vertical" virtual axes (relative to the main camera's heading), turns to face
/// where it goes, jumps, and strikes with punches and kicks. It is the form's Health as well, and
/// keeps stamina: running drains it, jumps and strikes cost it, resting refills it.
///
/// A strike first turns the character to the nearest live target within `lockRange` and `lockCone`
/// (a person aims a punch roughly; the fist finds the enemy beside them) and steps up to
/// `lungeDistance` toward it, then, for the strike's
/// `strikeActive` seconds, hits every body within `strikeReach` and `strikeArc` of where it faces
/// whose tag is in `meleeTags`, once per strike and body; it invokes the strike's event at once
/// (where designers bind the hit sounds). A dead character no longer moves or strikes, but still falls.
///
/// Steering is a person's: the "Horizontal" axis turns the character at `keyTurnRate` degrees per
/// second of full deflection and "Vertical" walks it forward or back along where it faces; the
/// `lookAxis` ("Mouse X", the camera's drag pad) turns it by `lookTurnRate` degrees per unit times
/// `lookSensitivity` and the player's setting (input::Input::lookSensitivity), so a short tap or a
/// small drag turns a little.
///
/// An Animator on the same object shows what the body does: the bools "Walk" (moving) and "Run"
/// every frame, the triggers "PunchRight", "PunchLeft" and "Kick" when a strike starts, "Jump" when a
/// jump does, "Hit" when damage lands (not while a strike plays: the blow reads better than the
/// flinch; at most every kFlinchEvery seconds) and "Dead" on death. Without one the controller plays the same.
class CharacterController : public Health {
public:
    float currentStamina = 100.f;
    float maxStamina = 100.f;

    float walkSpeed = 3.f;        ///< m/s
    float runSpeed = 6.5f;        ///< m/s, while the run key is held and stamina lasts
    float turnSpeed = 720.f;      ///< degrees per second towards the direction of travel
    float jumpHeight = 1.2f;      ///< metres
    float gravity = 20.f;         ///< m/s², downwards
    float runStaminaCost = 12.f;  ///< stamina per second of running
    float jumpStaminaCost = 10.f;
    float strikeStaminaCost = 4.f;
    float staminaRegen = 10.f;  ///< stamina per second while not running

    float punchDamage = 10.f;
    float kickDamage = 20.f;
    float strikeReach = 2.2f;                     ///< metres from the body's centre to the surface of what is struck
    float strikeArc = 120.f;                      ///< degrees, the width of the swing in front of the body
    float strikeActive = 0.15f;                   ///< seconds a strike goes on hitting what comes into reach
    float lockRange = 4.f;                        ///< metres within which a strike turns to the nearest target
    float lockCone = 120.f;                       ///< degrees, the width in front within which it turns
    float lungeDistance = 1.2f;                   ///< metres at most a strike steps toward a target it turned to
    static constexpr float kLungeStopsAt = 1.3f;  ///< metres from the target's centre a lunge stops
    /// Seconds at least between two flinches: a burst of bullets plays one, not a twitch per bullet.
    static constexpr float kFlinchEvery = 0.3f;
    float strikeCooldown = 0.35f;  ///< seconds between two strikes
    float keyTurnRate = 120.f;     ///< degrees per second at full "Horizontal"
    float lookTurnRate = 2.5f;     ///< degrees per unit of the look axis (0.1 per mouse pixel)
    float lookSensitivity = 1.f;   ///< the form's multiplier of lookTurnRate (the player's comes on top)
    std::vector<std::string> meleeTags{"Enemy"};

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string runKey = "Run";
    std::string jumpKey = "Jump";
    std::string punchKey = "Fire1";
    std::string kickKey = "Fire2";
    std::string lookAxis = "Mouse X";  ///< empty: the look axis does not turn the character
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

    /// Moves for one frame as the axes `input` (x turns right, y walks forward, each -1..1), the look
    /// axis `look` (turns by lookTurnRate × lookSensitivity per unit) and the run flag ask.
    void drive(Vec2 input, bool run, float dt, float look = 0.f);
    /// Starts a jump when standing and stamina allows; answers whether it did.
    bool jump();
    /// Strikes now unless the last strike is within the cooldown; answers the bodies hit in this first
    /// frame of the strike (more may follow while it is active).
    int punch();
    int kick();
    /// The body the last strike turned to, while it exists; null when it found none.
    SceneObject* lockedTarget() const { return m_locked.get(); }

    bool isGrounded() const;
    bool isRunning() const { return m_running; }
    /// Whether the last drive() walked or ran (the turn alone does not count).
    bool isMoving() const { return m_moving; }

    void onCreate() override;
    void onFirstFrame() override;
    void onUpdate() override;

protected:
    void onDied() override;
    void onDamaged() override;

private:
    int strike(float damage, const BoundEvent& event, const char* trigger);
    void trigger(const char* name);
    // Turns to the nearest live target in the lock cone; remembers it in m_locked.
    void lockOn();
    // Hits what is in reach of the active strike and not yet hit by it; answers how many.
    int sweep();

    static constexpr int kMaxStruck = 16;

    Ref<physics::CharacterMover> m_mover;
    Ref<anim::Animator> m_animator;
    float m_verticalSpeed = 0.f;
    double m_lastStrike = -1e9;
    double m_lastFlinch = -1e9;
    double m_strikeUntil = -1e9;
    float m_strikeDamage = 0.f;
    std::array<Ref<SceneObject>, kMaxStruck> m_struck{};
    int m_struckCount = 0;
    Ref<SceneObject> m_locked;
    bool m_nextPunchRight = true;
    bool m_running = false;
    bool m_moving = false;
};

}  // namespace engine::character
