#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
}

namespace engine::patrol {

/// A waypoint route laid out in a scene: the positions of `waypoints`, or, when that list is empty,
/// of the route object's children in their order. A patrol walks it from point to point; at the end
/// it starts over at the first point (`loop`) or turns back along the same points.
///
/// The points are gathered when the route is created (or first asked, if that comes earlier); a
/// waypoint object moved later is followed, one removed later keeps its last position.
class WaypointRoute : public Component {
public:
    std::vector<Ref<SceneObject>> waypoints;
    bool loop = true;

    static void describe(Describe<WaypointRoute>& d);

    int count() const;
    /// World position of point `index` (0 <= index < count()).
    Vec3 point(int index) const;
    /// The point after `index` when walking in `direction` (+1 or -1); turns `direction` round at
    /// the ends of a route that does not loop. A route of one point answers that point.
    int next(int index, int& direction) const;
    /// The point nearest `position` (straight-line distance); -1 for an empty route.
    int nearest(const Vec3& position) const;

    void onCreate() override;

private:
    struct Point {
        Ref<SceneObject> object;
        Vec3 lastPosition{0.f};
    };
    void gather() const;

    mutable std::vector<Point> m_points;
    mutable bool m_gathered = false;
};

}  // namespace engine::patrol
