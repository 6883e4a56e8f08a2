#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
}

namespace engine::nav {

class NavAgent;

/// Sends the NavAgent on its object through a list of points in turn: the positions of `waypoints`
/// when any are set, else the fixed `points`. With `loop` it starts over after the last one,
/// otherwise it stays at the last. For demo scenes and tests that need an agent walking on its own.
class NavRoute : public Component {
public:
    std::vector<Ref<SceneObject>> waypoints;
    std::vector<Vec3> points;  ///< world metres
    bool loop = true;
    float arriveDistance = 0.5f;  ///< metres left at which the next point is taken

    static void describe(Describe<NavRoute>& d);

    /// Index of the point being walked to.
    int currentIndex() const { return m_index; }
    /// Points reached so far (counts every lap).
    int reachedCount() const { return m_reached; }

    void onFirstFrame() override;
    void onUpdate() override;

private:
    int pointCount() const;
    bool pointAt(int index, Vec3& out) const;
    void head();

    NavAgent* m_agent = nullptr;
    int m_index = 0;
    int m_reached = 0;
    bool m_done = false;
    bool m_loggedNoAgent = false;
};

}  // namespace engine::nav
