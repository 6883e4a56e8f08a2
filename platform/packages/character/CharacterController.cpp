/*
 * Moves a character body and carries out its melee strikes. Each frame onUpdate reads the input,
 * sweeps for hits while a strike is still active, and ends in drive, which applies turning,
 * walking, stamina and gravity. A punch or kick passes through strike, which opens the active
 * time, lets lockOn turn the body to a target and sweeps at once. Jumping only sets
 * m_verticalSpeed; drive turns it into movement.
 */
#include "platform/packages/character/CharacterController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trig.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/character/Damage.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace engine::character {

void CharacterController::describe(Describe<CharacterController>& d) {
    d.base<Health>()
        .field("currentStamina", &CharacterController::currentStamina)
        .field("maxStamina", &CharacterController::maxStamina)
        .field("walkSpeed", &CharacterController::walkSpeed)
        .field("runSpeed", &CharacterController::runSpeed)
        .field("turnSpeed", &CharacterController::turnSpeed)
        .field("jumpHeight", &CharacterController::jumpHeight)
        .field("gravity", &CharacterController::gravity)
        .field("runStaminaCost", &CharacterController::runStaminaCost)
        .field("jumpStaminaCost", &CharacterController::jumpStaminaCost)
        .field("strikeStaminaCost", &CharacterController::strikeStaminaCost)
        .field("staminaRegen", &CharacterController::staminaRegen)
        .field("punchDamage", &CharacterController::punchDamage)
        .field("kickDamage", &CharacterController::kickDamage)
        .field("strikeReach", &CharacterController::strikeReach)
        .field("strikeArc", &CharacterController::strikeArc)
        .field("strikeActive", &CharacterController::strikeActive)
        .field("lockRange", &CharacterController::lockRange)
        .field("lockCone", &CharacterController::lockCone)
        .field("lungeDistance", &CharacterController::lungeDistance)
        .field("strikeCooldown", &CharacterController::strikeCooldown)
        .field("keyTurnRate", &CharacterController::keyTurnRate)
        .field("lookTurnRate", &CharacterController::lookTurnRate)
        .field("lookSensitivity", &CharacterController::lookSensitivity)
        .field("meleeTags", &CharacterController::meleeTags)
        .field("horizontalAxis", &CharacterController::horizontalAxis)
        .field("verticalAxis", &CharacterController::verticalAxis)
        .field("runKey", &CharacterController::runKey)
        .field("jumpKey", &CharacterController::jumpKey)
        .field("punchKey", &CharacterController::punchKey)
        .field("kickKey", &CharacterController::kickKey)
        .field("lookAxis", &CharacterController::lookAxis)
        .field("readInput", &CharacterController::readInput)
        .field("onRightPunch", &CharacterController::onRightPunch)
        .field("onLeftPunch", &CharacterController::onLeftPunch)
        .field("onKick", &CharacterController::onKick)
        .method("changeStamina", &CharacterController::changeStamina)
        .method("changeMaxStamina", &CharacterController::changeMaxStamina)
        .method("jump", &CharacterController::jump)
        .method("punch", &CharacterController::punch)
        .method("kick", &CharacterController::kick);
}

void CharacterController::changeStamina(float amount) {
    // The inner max keeps the upper bound at 0 or more, as std::clamp needs a range that is not
    // reversed. With a maximum of 100, 95 plus 10 gives 100.
    currentStamina = std::clamp(currentStamina + amount, 0.f, std::max(maxStamina, 0.f));
}

void CharacterController::changeMaxStamina(float amount) {
    maxStamina = std::max(0.f, maxStamina + amount);
    // Lowering the maximum cuts the current value, raising it does not refill: 80 of 100 with a
    // change of -30 becomes 70 of 70, and +30 then gives 70 of 100.
    if (currentStamina > maxStamina) currentStamina = maxStamina;
}

void CharacterController::onCreate() {
    // Both components are optional. Without a mover, drive shifts the transform directly; without
    // an animator, the animation calls are skipped.
    m_mover = object().getComponent<physics::CharacterMover>();
    m_animator = object().getComponent<anim::Animator>();
}

void CharacterController::onFirstFrame() {
    // The animator may come after this component on the object.
    if (!m_animator) m_animator = object().getComponent<anim::Animator>();
}

void CharacterController::trigger(const char* name) {
    if (m_animator) m_animator->setTrigger(name);
}

// With no mover there is no ground test, and the body counts as standing.
bool CharacterController::isGrounded() const { return m_mover ? m_mover->isGrounded() : true; }

void CharacterController::onDied() {
    m_running = false;
    m_moving = false;
    if (m_animator) {
        // The gait flags are cleared first, so that no walk or run state is left set beside the
        // death animation.
        m_animator->setBool("Walk", false);
        m_animator->setBool("Run", false);
    }
    trigger("Dead");
}

void CharacterController::onDamaged() {
    const double now = time().time;
    // The body does not flinch during the cooldown of its own strike, which would cut that
    // animation short. m_lastFlinch moves only when a flinch plays, so a steady stream of hits
    // cannot put off the next one.
    if (isDead() || now - m_lastStrike < strikeCooldown || now - m_lastFlinch < kFlinchEvery) return;
    m_lastFlinch = now;
    trigger("Hit");
}

void CharacterController::onUpdate() {
    const float dt = time().deltaTime;
    Vec2 axes{0.f};
    float look = 0.f;
    bool run = false;
    // With readInput off, the axes stay zero and no keys are read, but drive below still applies
    // gravity and stamina.
    const input::Input* in = readInput ? input::Input::current() : nullptr;
    if (in && !isDead()) {
        axes = {in->getAxis(horizontalAxis), in->getAxis(verticalAxis)};
        // The look axis is a per-frame drag, not a rate: while paused (time nearly still) it would
        // still turn the body.
        if (!lookAxis.empty() && time().timeScale >= 0.01f) look = in->getAxis(lookAxis) * in->lookSensitivity();
        run = in->getKey(runKey);
        // Comes before drive, so the jump speed takes effect in the same frame. If punch and kick
        // are pressed together, the punch wins.
        if (in->getKeyDown(jumpKey)) jump();
        if (in->getKeyDown(punchKey)) punch();
        else if (in->getKeyDown(kickKey)) kick();
    }
    // Later sweeps catch bodies that come within reach after the strike began. In the strike's own
    // frame this is a second sweep, and the list of struck bodies keeps it from hurting anyone
    // twice.
    if (time().time <= m_strikeUntil) sweep();
    drive(axes, run, dt, look);
}

void CharacterController::drive(Vec2 input, bool run, float dt, float look) {
    // In a frame without time nothing turns, moves or regenerates.
    if (dt <= 0.f) return;
    // A dead body ignores its input but goes on through the gravity step, so one killed in mid-air
    // still lands.
    if (isDead()) {
        input = Vec2(0.f);
        look = 0.f;
    }
    input = glm::clamp(input, Vec2(-1.f), Vec2(1.f));

    // The turn is a rate, not a snap toward a direction: a tap of a key or a nudge of the stick
    // turns a few degrees, and the camera behind the body follows at the same pace.
    const float turn = input.x * keyTurnRate * dt + look * lookTurnRate * lookSensitivity;
    if (turn != 0.f) {
        const float yaw = transform().eulerAngles().y;
        transform().setRotation(euler(Vec3(0.f, yaw + turn, 0.f)));
    }
    // Flattened to the ground and brought back to unit length, so a tilted body walks no slower.
    // It is zero when the body points straight up or down, which counts as not moving.
    const Vec3 facing = normalizedOrZero(Vec3(transform().forward().x, 0.f, transform().forward().z));
    const bool moving = std::abs(input.y) > 0.01f && facing != Vec3(0.f);

    m_moving = moving;
    // Running works forward only; backing away uses the walking speed. At zero stamina the run
    // stops and the other branch below regenerates.
    m_running = moving && run && input.y > 0.f && currentStamina > 0.f;
    if (m_animator) {
        m_animator->setBool("Walk", m_moving);
        m_animator->setBool("Run", m_running);
    }
    if (m_running) changeStamina(-runStaminaCost * dt);
    else changeStamina(staminaRegen * dt);
    const float speed = m_running ? runSpeed : walkSpeed;

    // The stick scales the speed, so half a push walks at half speed, and a negative value backs
    // up without turning the body.
    Vec3 motion = moving ? facing * input.y * speed * dt : Vec3(0.f);
    if (m_mover) {
        // On the ground a small downward speed replaces the one gathered by gravity, which presses
        // the body to the floor and stops the speed from growing while it stands. Only negative
        // speeds are replaced, otherwise a jump begun this frame would be lost.
        if (m_mover->isGrounded() && m_verticalSpeed < 0.f) m_verticalSpeed = -2.f;
        m_verticalSpeed -= gravity * dt;
        motion.y = m_verticalSpeed * dt;
        const std::uint8_t flags = m_mover->move(motion);
        // A bump against a ceiling ends the rise, so the body falls at once instead of hanging
        // there until gravity has used up the speed.
        if ((flags & physics::CharacterMover::Above) && m_verticalSpeed > 0.f) m_verticalSpeed = 0.f;
    } else {
        transform().translate(motion, true);
    }
}

bool CharacterController::jump() {
    if (isDead() || !isGrounded() || currentStamina < jumpStaminaCost) return false;
    changeStamina(-jumpStaminaCost);
    // The launch speed whose rise ends at jumpHeight, from v² = 2gh; gravity is a positive amount.
    // With gravity 20 and height 1.6 it is the root of 64, so 8.
    m_verticalSpeed = std::sqrt(2.f * gravity * jumpHeight);
    trigger("Jump");
    return true;
}

int CharacterController::punch() {
    const BoundEvent& e = m_nextPunchRight ? onRightPunch : onLeftPunch;
    const double before = m_lastStrike;
    const int hits = strike(punchDamage, e, m_nextPunchRight ? "PunchRight" : "PunchLeft");
    // The hands alternate only when the strike was accepted. The hit count cannot tell, since 0
    // means a miss as well as a refusal, so the changed strike time decides.
    if (m_lastStrike != before) m_nextPunchRight = !m_nextPunchRight;
    return hits;
}

int CharacterController::kick() { return strike(kickDamage, onKick, "Kick"); }

int CharacterController::strike(float damage, const BoundEvent& event, const char* animation) {
    if (isDead()) return 0;
    const double now = time().time;
    // One cooldown serves punches and kicks alike. A refused strike costs no stamina and raises no
    // event.
    if (now - m_lastStrike < strikeCooldown) return 0;
    m_lastStrike = now;
    m_strikeUntil = now + strikeActive;
    m_strikeDamage = damage;
    // Resetting the count empties the list of struck bodies; older entries beyond it are not
    // looked at.
    m_struckCount = 0;
    // Stamina is not a condition here, unlike for a jump: with too little left the strike still
    // happens and the value stops at 0.
    changeStamina(-strikeStaminaCost);
    if (m_animator) {
        // A flinch asked for before the strike would play after it, out of its time.
        m_animator->resetTrigger("Hit");
        m_animator->setTrigger(animation);
    }
    event.invoke();
    // Has to come before the sweep, which measures reach and arc from the position and facing that
    // the lock may change.
    lockOn();
    return sweep();
}

namespace {

constexpr int kMaxNearby = 64;

// The body a melee strike would hurt through `collider`: solid colliders only (an enemy's detection
// sphere reaches far beyond its body), the nearest object up that has a live Health, tagged as asked.
SceneObject* strikeableBody(const physics::Collider& collider, const SceneObject& self,
                            const std::vector<std::string>& tags) {
    if (collider.isTrigger) return nullptr;
    SceneObject& body = Damage::bodyOf(collider);
    if (&body == &self) return nullptr;
    // An empty tag list matches no body, so such a character hurts nobody.
    if (std::find(tags.begin(), tags.end(), body.tag()) == tags.end()) return nullptr;
    const Health* h = findHealth(body);
    return h && !h->isDead() ? &body : nullptr;
}

// Degrees between the flat facing `nose` and the flat direction from `from` to `to`; 0 when they meet.
float offNose(const Vec3& nose, const Vec3& from, const Vec3& to) {
    const Vec3 d = normalizedOrZero(Vec3(to.x - from.x, 0.f, to.z - from.z));
    if (d == Vec3(0.f)) return 0.f;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos has no
    // result, hence the clamp. Facing +z, a target one unit ahead and one to the side gives 45
    // degrees.
    return glm::degrees(std::acos(std::clamp(glm::dot(nose, d), -1.f, 1.f)));
}

}  // namespace

void CharacterController::lockOn() {
    // Cleared before the early returns, so a strike that finds nobody leaves no target from the
    // previous one.
    m_locked.reset();
    auto* physics = world().service<physics::PhysicsWorld>();
    if (!physics || lockRange <= 0.f) return;
    const Vec3 at = transform().position();
    const Vec3 nose = normalizedOrZero(Vec3(transform().forward().x, 0.f, transform().forward().z));
    std::array<physics::Collider*, kMaxNearby> found{};
    // The sphere is centred one unit above the body's position. The query fills at most kMaxNearby
    // colliders, and only the first n entries are valid.
    const int n = physics->overlapSphere(at + Vec3(0.f, 1.f, 0.f), lockRange, found);
    SceneObject& self = object();
    SceneObject* best = nullptr;
    float bestDistance = 0.f;
    for (int i = 0; i < n; ++i) {
        SceneObject* body = strikeableBody(*found[static_cast<std::size_t>(i)], self, meleeTags);
        if (!body) continue;
        const Vec3 p = body->transform().position();
        // lockCone is the full angle, half to each side: a cone of 90 accepts targets up to 45
        // degrees off the facing.
        if (offNose(nose, at, p) > lockCone * 0.5f) continue;
        const float d = glm::length(Vec2(p.x - at.x, p.z - at.z));
        // The nearest body on the flat wins, height left out. Equal distances keep the one found
        // first, and a body with several colliders is merely compared with itself.
        if (!best || d < bestDistance) {
            best = body;
            bestDistance = d;
        }
    }
    if (!best) return;
    m_locked = Ref<SceneObject>(best);
    const Vec3 p = best->transform().position();
    // When both stand on nearly the same spot there is no usable direction, so the facing is kept.
    if (bestDistance > 1e-3f) {
        // x comes before z because yaw is measured from +z: a target straight along +x gives 90
        // degrees.
        transform().setRotation(euler(Vec3(0.f, glm::degrees(trig::atan2(p.x - at.x, p.z - at.z)), 0.f)));
    }
    // A target at the edge of the lock range is closed in on by a short step, so the fist reaches it.
    const float step = std::min(lungeDistance, bestDistance - kLungeStopsAt);
    if (step > 0.f) {
        const Vec3 motion = normalizedOrZero(Vec3(p.x - at.x, 0.f, p.z - at.z)) * step;
        if (m_mover) m_mover->move(motion);
        else transform().translate(motion, true);
    }
}

int CharacterController::sweep() {
    auto* physics = world().service<physics::PhysicsWorld>();
    if (!physics) return 0;
    const Vec3 at = transform().position();
    const Vec3 nose = normalizedOrZero(Vec3(transform().forward().x, 0.f, transform().forward().z));
    std::array<physics::Collider*, kMaxNearby> found{};
    const int n = physics->overlapSphere(at + Vec3(0.f, 1.f, 0.f), strikeReach, found);
    SceneObject& self = object();
    int hits = 0;
    // Stops at kMaxStruck bodies per strike, counted over all its sweeps, which also keeps the
    // index into m_struck in range.
    for (int i = 0; i < n && m_struckCount < kMaxStruck; ++i) {
        SceneObject* body = strikeableBody(*found[static_cast<std::size_t>(i)], self, meleeTags);
        if (!body) continue;
        const auto struck = m_struck.begin() + m_struckCount;
        // A body can turn up again through another of its colliders or in a later frame's sweep;
        // each strike hurts it once.
        if (std::find_if(m_struck.begin(), struck, [&](const Ref<SceneObject>& r) { return r.get() == body; }) !=
            struck)
            continue;
        // Tested after the list, so a body outside the arc is not recorded and can still be hit
        // later in the same strike.
        if (offNose(nose, at, body->transform().position()) > strikeArc * 0.5f) continue;
        // Recorded before the damage, so whatever takeDamage sets off finds the body already on
        // the list.
        m_struck[static_cast<std::size_t>(m_struckCount++)] = Ref<SceneObject>(body);
        findHealth(*body)->takeDamage(m_strikeDamage, at);
        ++hits;
    }
    return hits;
}

}  // namespace engine::character
