/*
 * The trigger callback just sets Trig and onUpdate reads it on each frame, so meeting an enemy
 * changes the clip and ends the movement from the next update on.
 */
#include "enemies/MoveTowards.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace game {

void MoveTowards::describe(engine::Describe<MoveTowards>& d) {
    d.field("target", &MoveTowards::target).field("speed", &MoveTowards::speed);
}

void MoveTowards::onFirstFrame() { anim = object().getComponent<engine::anim::ClipPlayer>(); }

void MoveTowards::onUpdate() {
    if (Trig) {
        if (anim) anim->play("idle");
        return;
    }
    if (anim) anim->play("walk");
    if (!target) return;
    engine::Transform& t = transform();
    // The step is scaled by the frame time: speed 2 and a frame of 0.5 s give a step of 1 unit.
    t.setPosition(engine::moveTowards(t.position(), target->transform().position(), speed * time().deltaTime));
}

void MoveTowards::onTriggerEnter(engine::physics::Collider& other) {
    if (other.object().compareTag("Enemy")) Trig = true;
}

}  // namespace game
