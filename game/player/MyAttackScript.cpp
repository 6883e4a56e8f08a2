/*
 * Turns held attack keys into launcher shots, with a timer that spaces the slot-0 shots and a stop
 * once the form's Health is dead.
 */
#include "game/player/MyAttackScript.h"

#include "game/player/ProjectileController.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/character/Health.h"

namespace game {

void MyAttackScript::describe(engine::Describe<MyAttackScript>& d) {
    d.field("resetAtk", &MyAttackScript::resetAtk)
        .field("isShip", &MyAttackScript::isShip)
        .field("Anim", &MyAttackScript::Anim);
}

void MyAttackScript::onUpdate() {
    // A destroyed form takes no input.
    if (const auto* health = engine::character::findHealth(object()); health && health->isDead()) return;
    const engine::input::Input* in = engine::input::Input::current();
    auto* launcher = object().getComponent<ProjectileController>();
    if (in && in->getKey("K") && !inAttack) {
        AtkTime = 0.f;
        // The wait starts even when there is no launcher or animator to answer the key.
        inAttack = true;
        if (launcher) launcher->Shoot(0);
        if (Anim) Anim->setTrigger("Shoot");
    }
    if (in && in->getKey("H") && isShip && launcher) launcher->Shoot(1);
    if (inAttack && AtkTime <= resetAtk) {
        // The firing frame counts too: with `resetAtk` 2 and frames of 0.5 seconds, the fourth
        // frame reaches 2 and the fifth may fire again.
        AtkTime += world().time().deltaTime;
        if (AtkTime >= resetAtk) inAttack = false;
    }
}

}  // namespace game
