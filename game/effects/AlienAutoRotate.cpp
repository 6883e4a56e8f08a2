/*
 * Turns an object by a fixed amount per physics step: a rotation of 90 with a first frame of 0.02
 * s becomes 1.8 degrees.
 */
#include "game/effects/AlienAutoRotate.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

void AlienAutoRotate::describe(engine::Describe<AlienAutoRotate>& d) {
    d.field("rotation", &AlienAutoRotate::rotation);
}

void AlienAutoRotate::onFirstFrame() { rotation *= time().deltaTime; }

void AlienAutoRotate::onPhysicsStep() { transform().rotate(rotation); }

}  // namespace game
