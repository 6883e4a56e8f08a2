#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavPath.h"

namespace engine::nav {

class Navigation;

/// Walks its object over the navigation mesh toward a destination, keeping apart from other agents.
/// The navigation service moves it at the fixed step; its transform follows the agent's point on the
/// mesh raised by `baseOffset`. Moving the transform from outside puts the agent at the new place.
/// The public fields may be changed at any time; changes apply at the next fixed step.
class NavAgent : public Component {
public:
    float speed = 3.5f;            ///< top speed, m/s
    float angularSpeed = 120.f;    ///< turn rate toward the direction of motion, degrees/s
    float acceleration = 8.f;      ///< m/s²
    float stoppingDistance = 0.f;  ///< the agent stops this far (metres along the path) before the goal
    float baseOffset = 0.f;        ///< height of the object above the mesh, metres
    float radius = 0.5f;           ///< metres, for keeping apart
    float height = 2.f;            ///< metres
    int areaMask = kAllAreas;      ///< areas the agent may walk (bit n = area n)
    bool updateRotation = true;    ///< turn the object toward its motion
    bool isStopped = false;        ///< halts the agent on its path (the path is kept)

    static void describe(Describe<NavAgent>& d);

    /// Plans a path to the mesh point nearest `target` (searched in a tall column, so a point in the
    /// air above the ground works) and starts following it at once. False, keeping the previous path,
    /// when the agent is off the mesh or nothing walkable lies near `target`.
    bool setDestination(const Vec3& target);
    /// The destination last given (zero when none).
    const Vec3& destination() const { return m_destination; }
    /// Forgets the path; the agent slows to a halt.
    void resetPath();
    /// Puts the agent on the mesh point nearest `position` at once. False when it is off the mesh.
    bool warp(const Vec3& position);

    /// Metres left along the path to its end; 0 with no path.
    float remainingDistance() const;
    /// A destination was accepted and has not been reset.
    bool hasPath() const { return m_hasPath; }
    /// The crowd is still searching for a replanned path.
    bool pathPending() const;
    /// Partial when the destination is not reachable and the agent walks to the nearest point.
    NavPathStatus pathStatus() const { return m_hasPath ? m_pathStatus : NavPathStatus::Invalid; }
    /// World velocity, m/s.
    Vec3 velocity() const;
    /// The agent stands on the mesh (it was placed successfully).
    bool isOnNavMesh() const { return m_crowdIndex >= 0; }
    /// A path from the agent's point on the mesh to `target` over its areas; see NavMesh::calculatePath.
    NavPathStatus calculatePath(const Vec3& target, NavPath& path) const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class Navigation;

    Navigation* m_navigation = nullptr;
    int m_crowdIndex = -1;
    Vec3 m_destination{0.f};
    bool m_hasPath = false;
    bool m_arrived = false;
    bool m_cornersFresh = false;
    NavPathStatus m_pathStatus = NavPathStatus::Invalid;
    Vec3 m_lastWritten{0.f};  // where the service last put the transform
    // The crowd parameters in force, to notice field changes.
    float m_appliedSpeed = -1.f;
    float m_appliedAcceleration = -1.f;
    float m_appliedRadius = -1.f;
    float m_appliedHeight = -1.f;
    int m_appliedFilter = -1;
    bool m_appliedCoarse = false;   // on the crowd's coarse avoidance sampling
    bool m_coarse = false;          // wants it (far from the view)
    bool m_appliedCrowded = false;  // past the bound on careful agents: a nearer neighbour search too
    bool m_loggedOffMesh = false;
    bool m_loggedSize = false;
    bool m_loggedDestination = false;
};

}  // namespace engine::nav
