/*
 * Moves its object to the world position and rotation of a reference object once per call, without
 * following it afterwards; an empty reference leaves it in place.
 */
#include "game/player/TransformGameObject.h"

#include "platform/core/SceneObject.h"

namespace game {

void TransformGameObject::describe(engine::Describe<TransformGameObject>& d) {
    d.field("pos", &TransformGameObject::pos).method("ChangePosition", &TransformGameObject::ChangePosition);
}

void TransformGameObject::ChangePosition() {
    if (!pos) return;
    transform().setPosition(pos->transform().position());
    transform().setRotation(pos->transform().rotation());
}

}  // namespace game
