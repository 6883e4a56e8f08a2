/*
 * Turns its object a little every frame; multiplying the rate by deltaTime makes the speed
 * independent of frame rate.
 */
#include "platform/packages/patrol/Rotator.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace engine::patrol {

void Rotator::describe(Describe<Rotator>& d) {
    d.field("degreesPerSecond", &Rotator::degreesPerSecond).field("worldSpace", &Rotator::worldSpace);
}

void Rotator::onUpdate() { transform().rotate(degreesPerSecond * time().deltaTime, worldSpace); }

}  // namespace engine::patrol
