#include "game/effects/RotateCameraAround.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

void RotateCameraAround::describe(engine::Describe<RotateCameraAround>& d) {
    d.field("ObjectLookAt", &RotateCameraAround::ObjectLookAt).field("speed", &RotateCameraAround::speed);
}

void RotateCameraAround::onFirstFrame() {
    if (!ObjectLookAt) ObjectLookAt = &object();
}

void RotateCameraAround::onUpdate() {
    if (!ObjectLookAt) return;
    const engine::Vec3 centre = ObjectLookAt->transform().position();
    // Looking at itself (no target set) has no direction: only the orbit (a turn in place) applies.
    if (ObjectLookAt.get() != &object()) transform().lookAt(centre);
    transform().rotateAround(centre, engine::vec3::up, speed * time().deltaTime);
}

}  // namespace game
