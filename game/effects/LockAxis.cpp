/*
 * Each frame reads the object's world position, zeroes the coordinates whose flags are set and
 * writes the result back, so unflagged coordinates keep their values.
 */
#include "game/effects/LockAxis.h"

#include "platform/core/SceneObject.h"

namespace game {

void LockAxis::describe(engine::Describe<LockAxis>& d) {
    d.field("LockX", &LockAxis::LockX).field("LockY", &LockAxis::LockY).field("LockZ", &LockAxis::LockZ);
}

void LockAxis::onUpdate() {
    engine::Vec3 p = transform().position();
    if (LockX) p.x = 0.f;
    if (LockY) p.y = 0.f;
    if (LockZ) p.z = 0.f;
    transform().setPosition(p);
}

}  // namespace game
