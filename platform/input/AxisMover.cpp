/*
 * Reads two named axes on each update and slides the object along the ground: describe registers
 * the axis names and the speed as fields, and onUpdate turns the axis values into a step along the
 * object's flattened right and forward directions.
 */
#include "platform/input/AxisMover.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace engine::input {

void AxisMover::describe(Describe<AxisMover>& d) {
    d.field("horizontalAxis", &AxisMover::horizontalAxis)
        .field("verticalAxis", &AxisMover::verticalAxis)
        .field("speed", &AxisMover::speed);
}

void AxisMover::onUpdate() {
    const Input* in = Input::current();
    if (!in) return;
    const Vec2 axes{in->getAxis(horizontalAxis), in->getAxis(verticalAxis)};
    if (axes == Vec2(0.f)) return;
    // Forward and right along the ground, whatever the pitch of the object.
    const Vec3 forward = normalizedOrZero(Vec3(transform().forward().x, 0.f, transform().forward().z));
    const Vec3 right = normalizedOrZero(Vec3(transform().right().x, 0.f, transform().right().z));
    // With speed 8 and a deltaTime of 0.5, an axis value of 1 moves the object 4 units.
    transform().translate((right * axes.x + forward * axes.y) * speed * time().deltaTime, true);
}

}  // namespace engine::input
