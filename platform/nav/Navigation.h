#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/core/Service.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavPath.h"

namespace engine::nav {

class NavAgent;

/// The navigation service: owns the scene's navigation mesh and moves its agents.
///
/// When a scene loads it gathers the triangles of every active, enabled, non-trigger collider
/// marked `navigationStatic`, and loads the mesh for their hash from `<dataDir>/cache/`, or builds
/// it (Recast) and stores it there. The last few meshes also stay in memory, so going back to a scene
/// played a moment ago reads no file; low memory drops those. Agents (DetourCrowd) move once per fixed physics step,
/// after the components' own physics step, so navigation runs at the same rate as physics.
class Navigation : public Service {
public:
    /// `maxAgents` is the crowd's capacity, fixed for the service's lifetime.
    explicit Navigation(NavBuildSettings settings = {}, int maxAgents = 512);
    ~Navigation() override;

    NavMesh& mesh() { return m_mesh; }
    const NavMesh& mesh() const { return m_mesh; }
    const NavBuildSettings& settings() const { return m_settings; }

    enum class MeshSource { None, Built, Cache, Memory };
    /// Where the current mesh came from (None: no geometry, or no build yet).
    MeshSource meshSource() const { return m_source; }
    std::uint64_t geometryHash() const { return m_hash; }

    /// Collects the scene's navigation-static triangles (active, enabled, non-trigger colliders).
    static void gatherGeometry(World& world, NavGeometry& out);
    /// Replaces the mesh with one for `geometry` (from the cache when `world` has it there, else
    /// built and stored), then places every agent. Answers false, leaving an empty mesh, when the
    /// build fails (one log line says why).
    bool useGeometry(World& world, const NavGeometry& geometry);

    /// Agents currently placed on the mesh (moving or not).
    int placedAgentCount() const;

    /// Agents farther than `metres` from the main camera (the player's view) steer round one another
    /// with a coarse velocity sampling (11 samples a step instead of 75); nearer ones, and every agent
    /// when there is no camera, keep the careful one. An agent switches back only when it comes 5 m
    /// closer than that, so one walking along the line does not flip every step. 0 or less: every
    /// agent samples carefully.
    void setCarefulAvoidanceDistance(float metres) { m_carefulDistance = metres; }
    float carefulAvoidanceDistance() const { return m_carefulDistance; }
    /// At most this many agents sample carefully while there is a camera: in a crowd larger than
    /// that, only the ones nearest the view do (an agent already careful keeps its place against one
    /// a little nearer), so the crowd's dearest work stays bounded however many agents chase the
    /// player. Those past the bound take a sampling coarser still (6 velocities) and look for
    /// neighbours within 4 radii instead of 12. Below 0: no bound.
    void setMaxCarefulAgents(int agents) { m_maxCareful = agents; }
    int maxCarefulAgents() const { return m_maxCareful; }
    /// Placed agents on the coarse sampling now.
    int coarseAvoidanceCount() const;
    /// Whether `agent` is placed and on the careful sampling now.
    bool samplesCarefully(const NavAgent& agent) const;

    void onPhysicsStep(World& world, float fixedDeltaTime) override;
    void onSceneLoaded(World& world) override;
    void onSceneUnloading(World& world) override;
    /// Drops the meshes kept in memory (not the one in use); the disk cache still has them.
    std::string onLowMemory(World& world) override;
    /// Meshes kept in memory for a quick return to their scenes, and their bytes.
    std::size_t memoryCacheCount() const { return m_recent.size(); }
    std::size_t memoryCacheBytes() const;
    /// Meshes kept in memory at most.
    static constexpr std::size_t kMemoryCacheMeshes = 4;
    /// Census: "navigation agents".
    void addCensus(CensusFigures& out) const override;

private:
    friend class NavAgent;
    struct Crowd;

    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    /// Logs once per agent when its radius or height is beyond what the crowd takes.
    void warnOversized(NavAgent& agent) const;
    bool place(NavAgent& agent);
    bool setDestination(NavAgent& agent, const Vec3& target);
    void resetPath(NavAgent& agent);
    bool warp(NavAgent& agent, const Vec3& position);
    float remainingDistance(const NavAgent& agent) const;
    bool pathPending(const NavAgent& agent) const;
    Vec3 velocity(const NavAgent& agent) const;
    Vec3 meshPosition(const NavAgent& agent) const;
    void dropCrowd();
    /// Marks in m_overCareful all but the m_maxCareful agents nearest `viewAt` among those near
    /// enough for careful sampling.
    void limitCareful(const Vec3& viewAt);

    NavBuildSettings m_settings;
    int m_maxAgents;
    NavMesh m_mesh;
    std::unique_ptr<Crowd> m_crowd;
    std::vector<NavAgent*> m_agents;  // every enabled agent, placed or not
    MeshSource m_source = MeshSource::None;
    struct Recent {
        std::uint64_t hash = 0;
        NavMeshData data;
    };
    std::vector<Recent> m_recent;  // most recently used last
    std::uint64_t m_hash = 0;
    float m_carefulDistance = 40.f;
    int m_maxCareful = 32;
    std::vector<std::pair<float, std::size_t>> m_carefulRank;  // scratch: (distance key, agent index)
    std::vector<unsigned char> m_overCareful;  // by agent index: near enough, but past the bound this step
};

}  // namespace engine::nav
