/*
 * Turns designer references or child objects into a cached list of points and answers index
 * questions about it. Gathering happens at creation or on the first count() or point(), whichever
 * comes first, and next() and nearest() reach the list through those two.
 */
#include "platform/packages/patrol/WaypointRoute.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace engine::patrol {

void WaypointRoute::describe(Describe<WaypointRoute>& d) {
    d.field("waypoints", &WaypointRoute::waypoints).field("loop", &WaypointRoute::loop);
}

void WaypointRoute::onCreate() { gather(); }

void WaypointRoute::gather() const {
    // Set even when nothing is found, so an empty route is not searched and logged again by each
    // count().
    m_gathered = true;
    m_points.clear();
    if (!waypoints.empty()) {
        for (const Ref<SceneObject>& w : waypoints) {
            // Null references are skipped, so point indices can be lower than positions in
            // `waypoints`.
            if (w) m_points.push_back({w, w->transform().position()});
        }
    } else {
        for (Transform* child : transform().children()) m_points.push_back({&child->object(), child->position()});
    }
    if (m_points.empty())
        logf("WaypointRoute '{}' has no waypoints; give it waypoints or child objects", object().path());
}

int WaypointRoute::count() const {
    if (!m_gathered) gather();
    return static_cast<int>(m_points.size());
}

Vec3 WaypointRoute::point(int index) const {
    if (!m_gathered) gather();
    // at() throws std::out_of_range for a bad index; -1 becomes a huge size_t and is caught too.
    Point& p = m_points.at(static_cast<std::size_t>(index));
    if (p.object) p.lastPosition = p.object->transform().position();
    return p.lastPosition;
}

int WaypointRoute::next(int index, int& direction) const {
    const int n = count();
    if (n <= 1) return 0;
    if (direction == 0) direction = 1;
    const int candidate = index + direction;
    if (candidate >= 0 && candidate < n) return candidate;
    if (loop) return candidate < 0 ? n - 1 : 0;
    // With 3 points, index 2 and direction +1, the candidate is 3: a loop answers 0, otherwise
    // direction becomes -1 and the answer is 1.
    direction = -direction;
    return index + direction;
}

int WaypointRoute::nearest(const Vec3& position) const {
    int best = -1;
    float bestDistance = 0.f;
    for (int i = 0; i < count(); ++i) {
        const float d = glm::distance(point(i), position);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace engine::patrol
