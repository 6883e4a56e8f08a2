#include "platform/packages/character/CharacterController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trig.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterMover.h"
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
        .field("strikeRange", &CharacterController::strikeRange)
        .field("strikeRadius", &CharacterController::strikeRadius)
        .field("strikeCooldown", &CharacterController::strikeCooldown)
        .field("meleeTags", &CharacterController::meleeTags)
        .field("horizontalAxis", &CharacterController::horizontalAxis)
        .field("verticalAxis", &CharacterController::verticalAxis)
        .field("runKey", &CharacterController::runKey)
        .field("jumpKey", &CharacterController::jumpKey)
        .field("punchKey", &CharacterController::punchKey)
        .field("kickKey", &CharacterController::kickKey)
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
    currentStamina = std::clamp(currentStamina + amount, 0.f, std::max(maxStamina, 0.f));
}

void CharacterController::changeMaxStamina(float amount) {
    maxStamina = std::max(0.f, maxStamina + amount);
    if (currentStamina > maxStamina) currentStamina = maxStamina;
}

void CharacterController::onCreate() { m_mover = object().getComponent<CharacterMover>(); }

bool CharacterController::isGrounded() const { return m_mover ? m_mover->isGrounded() : true; }

void CharacterController::onDied() {
    m_running = false;
}

void CharacterController::onUpdate() {
    const float dt = time().deltaTime;
    Vec2 axes{0.f};
    bool run = false;
    const input::Input* in = readInput ? input::Input::current() : nullptr;
    if (in && !isDead()) {
        axes = {in->getAxis(horizontalAxis), in->getAxis(verticalAxis)};
        run = in->getKey(runKey);
        if (in->getKeyDown(jumpKey)) jump();
        if (in->getKeyDown(punchKey)) punch();
        else if (in->getKeyDown(kickKey)) kick();
    }
    drive(axes, run, dt);
}

void CharacterController::drive(Vec2 input, bool run, float dt) {
    if (dt <= 0.f) return;
    if (isDead()) input = Vec2(0.f);
    if (glm::length(input) > 1.f) input = glm::normalize(input);

    // Directions on the ground plane, from the camera's heading when there is one.
    Vec3 forward = vec3::forward;
    Vec3 right = vec3::right;
    if (const render::Camera* cam = render::Camera::main()) {
        const Transform& ct = cam->transform();
        const Vec3 f = normalizedOrZero(Vec3(ct.forward().x, 0.f, ct.forward().z));
        if (f != Vec3(0.f)) {
            forward = f;
            right = Vec3(f.z, 0.f, -f.x);
        }
    }
    const Vec3 wish = right * input.x + forward * input.y;
    const bool moving = glm::length(wish) > 0.01f;

    m_running = moving && run && currentStamina > 0.f;
    if (m_running) changeStamina(-runStaminaCost * dt);
    else changeStamina(staminaRegen * dt);
    const float speed = m_running ? runSpeed : walkSpeed;

    if (moving) {
        const Vec3 dir = glm::normalize(wish);
        const float targetYaw = glm::degrees(trig::atan2(dir.x, dir.z));
        const float currentYaw = transform().eulerAngles().y;
        float delta = std::fmod(targetYaw - currentYaw + 540.f, 360.f) - 180.f;
        const float maxTurn = turnSpeed * dt;
        delta = std::clamp(delta, -maxTurn, maxTurn);
        transform().setRotation(euler(Vec3(0.f, currentYaw + delta, 0.f)));
    }

    Vec3 motion = moving ? glm::normalize(wish) * speed * dt : Vec3(0.f);
    if (m_mover) {
        if (m_mover->isGrounded() && m_verticalSpeed < 0.f) m_verticalSpeed = -2.f;
        m_verticalSpeed -= gravity * dt;
        motion.y = m_verticalSpeed * dt;
        const std::uint8_t flags = m_mover->move(motion);
        if ((flags & CharacterMover::Above) && m_verticalSpeed > 0.f) m_verticalSpeed = 0.f;
    } else {
        transform().translate(motion, true);
    }
}

bool CharacterController::jump() {
    if (isDead() || !isGrounded() || currentStamina < jumpStaminaCost) return false;
    changeStamina(-jumpStaminaCost);
    m_verticalSpeed = std::sqrt(2.f * gravity * jumpHeight);
    return true;
}

int CharacterController::punch() {
    const BoundEvent& e = m_nextPunchRight ? onRightPunch : onLeftPunch;
    const double before = m_lastStrike;
    const int hits = strike(punchDamage, e);
    if (m_lastStrike != before) m_nextPunchRight = !m_nextPunchRight;
    return hits;
}

int CharacterController::kick() { return strike(kickDamage, onKick); }

int CharacterController::strike(float damage, const BoundEvent& event) {
    if (isDead()) return 0;
    const double now = time().time;
    if (now - m_lastStrike < strikeCooldown) return 0;
    m_lastStrike = now;
    changeStamina(-strikeStaminaCost);
    event.invoke();

    auto* physics = world().service<physics::PhysicsWorld>();
    if (!physics) return 0;
    const Vec3 centre = transform().position() + transform().forward() * strikeRange + Vec3(0.f, 1.f, 0.f);
    std::array<Collider*, 32> found{};
    const int n = physics->overlapSphere(centre, strikeRadius, found);
    std::array<SceneObject*, 32> struck{};
    int hits = 0;
    SceneObject& self = transform().root()->object();
    for (int i = 0; i < n; ++i) {
        SceneObject& root = found[static_cast<std::size_t>(i)]->root();
        if (&root == &self) continue;
        if (std::find(meleeTags.begin(), meleeTags.end(), root.tag()) == meleeTags.end()) continue;
        if (std::find(struck.begin(), struck.begin() + hits, &root) != struck.begin() + hits) continue;
        Health* h = findHealth(root);
        if (!h) continue;
        struck[static_cast<std::size_t>(hits++)] = &root;
        h->takeDamage(damage);
    }
    return hits;
}

}  // namespace engine::character
