#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
}

namespace engine::character {

/// A third-person camera for the ground forms: stays `distance` metres behind and `height` metres
/// above its target, turning with the target's heading (plus what the `orbitAxis` adds), and looks
/// at a point `lookHeight` metres above the target's feet. It places its object in world space, so
/// it may sit anywhere in the hierarchy, under the form's body included. With an `obstacleTag` it
/// moves in front of anything carrying that tag that would stand between the target and the camera
/// (the city's buildings are tagged "Wall"), so the view never ends up inside a building.
class FollowCamera : public Component {
public:
    Ref<SceneObject> target;
    float distance = 6.f;      ///< metres behind
    float height = 3.f;        ///< metres above the target's origin
    float lookHeight = 1.2f;   ///< metres above the target's origin
    float turnSmoothing = 6.f; ///< 1/s: how fast the heading catches up with the target's
    /// Added to the heading each frame, in degrees per unit of the axis ("Mouse X"); empty: none.
    /// The target turning toward that swing takes it back, so the view settles where the target went.
    std::string orbitAxis;
    float orbitSpeed = 3.f;
    /// Objects with this tag between the look point and the camera pull the camera in; empty: none.
    std::string obstacleTag;
    static constexpr float kObstacleMargin = 0.3f;  ///< metres kept in front of such an obstacle

    static void describe(Describe<FollowCamera>& d);

    /// Jumps to the place behind the target at once (after a form switch).
    void snap();

    void onEnable() override;
    void onLateUpdate() override;

private:
    void place(float dt);

    float m_yaw = 0.f;     // degrees, the camera's heading
    float m_orbit = 0.f;   // degrees added by the orbit axis
    float m_lastHeading = 0.f;  // the target's heading at the last placing, degrees
    bool m_placed = false;
};

}  // namespace engine::character
