/*
 * Keeps the camera behind a followed object, easing its yaw toward that object's heading while the
 * pitch stays at `lookAngle`. Each late update takes input into `distance`, derives rotation and
 * position from the target, then shortens the reach if a wall is in between.
 */
#include "player/ARPGcameraC.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void ARPGcameraC::describe(engine::Describe<ARPGcameraC>& d) {
    d.field("target", &ARPGcameraC::target)
        .field("targetHeight", &ARPGcameraC::targetHeight)
        .field("distance", &ARPGcameraC::distance)
        .field("maxDistance", &ARPGcameraC::maxDistance)
        .field("minDistance", &ARPGcameraC::minDistance)
        .field("xSpeed", &ARPGcameraC::xSpeed)
        .field("zoomRate", &ARPGcameraC::zoomRate)
        .field("rotationDampening", &ARPGcameraC::rotationDampening)
        .field("TurnSpeed", &ARPGcameraC::TurnSpeed)
        .field("x", &ARPGcameraC::x)
        .field("lookAngle", &ARPGcameraC::lookAngle);
}

void ARPGcameraC::onFirstFrame() {
    if (!target) target = world().findWithTag("Player");
    if (target) x = target->transform().eulerAngles().y;
    if (auto* body = object().getComponent<engine::physics::Rigidbody>()) body->freezeRotation = true;
}

void ARPGcameraC::onLateUpdate() {
    // The mouse drag is not scaled by frame time, so a stopped clock has to be caught here.
    if (!target || world().time().timeScale == 0.f) return;
    const float dt = world().time().deltaTime;
    const engine::input::Input* in = engine::input::Input::current();
    if (in) {
        // The drag is a distance per frame and turns by it; the stick or a held key is a rate and
        // turns by the second, so the jet handles alike at any frame rate (TurnSpeed 5: 30 degrees a
        // second).
        x += in->getAxis("Mouse X") * xSpeed * 0.04f * in->lookSensitivity();
        x += in->getAxis("Horizontal") * TurnSpeed * kTurnPerSecond * dt;
        // The step grows with the current distance: axis 0.1, dt 0.02, `zoomRate` 40 at distance
        // 10 gives 0.8, so 9.2.
        distance -= in->getAxis("Mouse ScrollWheel") * dt * zoomRate * std::abs(distance);
    }
    // Needs `minDistance` <= `maxDistance`; `std::clamp` is undefined otherwise.
    distance = std::clamp(distance, minDistance, maxDistance);

    engine::Transform& t = transform();
    const engine::Transform& followed = target->transform();
    // Starts from the camera's own yaw, so it trails the target: dampening 3 at dt 0.02 closes 6%
    // of the gap per frame.
    const float yaw = engine::lerpAngle(t.eulerAngles().y, followed.eulerAngles().y, rotationDampening * dt);
    const engine::Quat rotation = engine::euler(lookAngle, yaw, 0.f);
    const engine::Vec3 raise{0.f, targetHeight, 0.f};
    const engine::Vec3 lookPoint = followed.position() + raise;
    engine::Vec3 position = followed.position() - rotation * engine::Vec3{0.f, 0.f, distance} + raise;

    engine::physics::RaycastHit hit;
    if (engine::physics::Physics::linecast(lookPoint, position, hit) && hit.object() &&
        hit.object()->compareTag("Wall")) {
        // Only the local `d` shrinks; `distance` keeps the chosen zoom, so the camera moves back
        // out once the wall is gone.
        const float d = engine::distance(lookPoint, hit.point) - kWallMargin;
        position = followed.position() - rotation * engine::Vec3{0.f, 0.f, d} + raise;
    }
    t.setPositionAndRotation(position, rotation);
}

}  // namespace game
