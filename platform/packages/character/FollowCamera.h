#pragma once

#include <string>
#include <vector>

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
/// moves in front of anything carrying that tag that would stand between the target and the camera;
/// with `solidObstacles` in front of every solid thing there (buildings, poles, props) but characters
/// and vehicles, which come and go. The line is watched as wide as the camera's near corners, so a
/// thin pole beside it pulls the camera in before it clips.
///
/// With a `frameTag`, the nearest live enemy of that tag within `frameRange` that shows on the minimap
/// is kept in view with the target: when it stands beyond the sides of the view, the camera swings
/// around the target, at most `frameSwing` degrees, until it shows.
class FollowCamera : public Component {
public:
    Ref<SceneObject> target;
    float distance = 6.f;       ///< metres behind
    float height = 3.f;         ///< metres above the target's origin
    float lookHeight = 1.2f;    ///< metres above the target's origin
    float turnSmoothing = 6.f;  ///< 1/s: how fast the heading catches up with the target's
    /// Added to the heading each frame, in degrees per unit of the axis ("Mouse X"); empty: none.
    /// The target turning toward that swing takes it back, so the view settles where the target went.
    std::string orbitAxis;
    float orbitSpeed = 3.f;
    /// Objects with this tag between the look point and the camera pull the camera in; empty: none.
    std::string obstacleTag;
    bool solidObstacles = false;
    static constexpr float kObstacleMargin = 0.3f;  ///< metres kept in front of such an obstacle
    static constexpr float kNearHalfWidth = 0.3f;   ///< metres either side of the line watched
    std::string frameTag;                           ///< empty: no enemy is framed
    float frameRange = 18.f;                        ///< metres from the target
    float frameSwing = 50.f;                        ///< degrees at most the view swings to frame it

    /// Degrees the view is swung now to frame an enemy (0 when none needs it).
    float frameOffset() const { return m_frame; }

    static void describe(Describe<FollowCamera>& d);

    /// Jumps to the place behind the target at once (after a form switch).
    void snap();

    void onEnable() override;
    void onLateUpdate() override;

private:
    void place(float dt);
    // The swing (degrees) that brings the nearest framed enemy into a view of heading `yaw`.
    float framing(const Vec3& look, float yaw);
    // The distance along the line from `look` toward `position` that stays clear, `full` if all of it.
    float clearance(const Vec3& look, const Vec3& position, float full) const;

    float m_yaw = 0.f;                  // degrees, the camera's heading
    float m_orbit = 0.f;                // degrees added by the orbit axis
    float m_lastHeading = 0.f;          // the target's heading at the last placing, degrees
    float m_frame = 0.f;                // degrees of swing toward the framed enemy, smoothed
    std::vector<SceneObject*> m_found;  // reused by framing; no allocation in steady play
    bool m_placed = false;
};

}  // namespace engine::character
