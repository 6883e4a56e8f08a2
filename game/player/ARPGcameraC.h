#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

/// The flying form's follow camera. It keeps the steering yaw `x`, turned by the "Horizontal" and
/// "Mouse X" axes once per frame (not scaled by frame time, so the turn rate follows the frame
/// rate); the flight controller takes its heading from `x`. The camera trails `distance` units
/// behind its target at `targetHeight`, swings toward the target's heading with `rotationDampening`,
/// and moves in front of anything tagged "Wall" that would hide the target.
class ARPGcameraC : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;  ///< none: the object tagged "Player" at the first frame
    float targetHeight = 1.2f;                ///< units above the target's origin the camera looks at
    float distance = 4.f;                     ///< units behind the target
    float maxDistance = 6.f;
    float minDistance = 1.f;
    float xSpeed = 20.f;            ///< turn rate from "Mouse X"
    float zoomRate = 80.f;          ///< zoom rate from "Mouse ScrollWheel"
    float rotationDampening = 3.f;  ///< how fast the camera's heading follows the target's
    float TurnSpeed = 30.f;         ///< turn rate from "Horizontal"; the flight controller sets it
    float x = 20.f;                 ///< steering yaw, degrees; accumulates without wrapping
    float lookAngle = 0.f;          ///< fixed pitch, degrees

    /// Distance kept in front of a "Wall" the line of sight hits, units.
    static constexpr float kWallMargin = 0.28f;
    /// Degrees per second of "Horizontal" per unit of TurnSpeed (0.1 a frame at 60 frames a second).
    static constexpr float kTurnPerSecond = 6.f;

    static void describe(engine::Describe<ARPGcameraC>& d);
    void onFirstFrame() override;
    void onLateUpdate() override;
};

}  // namespace game
