/*
 * Shifts the object each frame by speed times frame time, so the pace does not depend on the frame
 * rate; a negative speed moves it backwards.
 */
#include "game/effects/vTranslateObject.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

void vTranslateObject::describe(engine::Describe<vTranslateObject>& d) {
    d.field("followTransform", &vTranslateObject::followTransform).field("speed", &vTranslateObject::speed);
}

void vTranslateObject::onUpdate() { transform().translate(engine::vec3::forward * speed * time().deltaTime); }

}  // namespace game
