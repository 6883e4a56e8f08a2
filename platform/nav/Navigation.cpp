#include "platform/nav/Navigation.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourPathQueue.h>

#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavMeshImpl.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace engine::nav {
namespace {

// Detour's crowd sizes its neighbour grid for agents up to the radius it was set up with; a far
// larger agent makes every update scan an enormous area (a radius of 10 000 m never finishes).
// Radii are bounded by that radius, heights by this.
constexpr float kMaxAgentHeight = 100.f;  // metres

// A destination is looked for in a tall column: an agent told to go to a point in the air (a
// flying target) heads for the ground below it.
constexpr Vec3 kDestinationHalfExtents{5.f, 100.f, 5.f};
// The crowd slows down as it nears the goal and only creeps over the last centimetres; within
// this distance the agent counts as arrived and halts.
constexpr float kArrivalTolerance = 0.1f;
// A transform further than this from where navigation put it was moved from outside: warp.
constexpr float kMovedTolerance = 1e-3f;
// Path length the crowd's corridors hold (DetourCrowd's own limit).
constexpr int kCorridorPolygons = 256;
// Crowd avoidance settings: agents near the view keep the crowd's own careful sampling; those far
// from it take the coarse one (see setCarefulAvoidanceDistance).
constexpr unsigned char kCarefulAvoidance = 0;
constexpr unsigned char kCoarseAvoidance = 1;
constexpr unsigned char kCrowdedAvoidance = 2;  // past the bound on careful agents
constexpr float kCarefulHysteresis = 5.f;       // metres

float cornerLineLength(const float* start, const float* corners, int count) {
    float total = 0.f;
    const float* previous = start;
    for (int i = 0; i < count; ++i) {
        total += dtVdist(previous, corners + static_cast<std::ptrdiff_t>(i) * 3);
        previous = corners + static_cast<std::ptrdiff_t>(i) * 3;
    }
    return total;
}

}  // namespace

struct Navigation::Crowd {
    dtCrowd* crowd = nullptr;
    std::vector<int> filterMasks;  // index = crowd filter type
    float maxRadius = 2.f;         // the largest agent radius the crowd was set up for, metres
    bool loggedFull = false;
    bool loggedFilters = false;

    ~Crowd() {
        if (crowd) dtFreeCrowd(crowd);
    }

    /// The crowd filter slot for an area mask, shared by every agent with that mask.
    int filterFor(int mask) {
        for (std::size_t i = 0; i < filterMasks.size(); ++i) {
            if (filterMasks[i] == mask) return static_cast<int>(i);
        }
        if (filterMasks.size() >= static_cast<std::size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
            if (!loggedFilters) {
                loggedFilters = true;
                logf("Navigation: more than {} different agent area masks; extra masks walk every area",
                     DT_CROWD_MAX_QUERY_FILTER_TYPE);
            }
            // Slot 0 is the all-areas filter because useGeometry() asks for kAllAreas before it
            // places any agent. In another order, agents past the limit would get whichever mask
            // came first.
            return 0;
        }
        const int slot = static_cast<int>(filterMasks.size());
        // An entry's position is its slot number, so masks are only appended; removing one would
        // shift the slots that agents already use.
        filterMasks.push_back(mask);
        *crowd->getEditableFilter(slot) = areaFilter(mask);
        return slot;
    }
};

Navigation::Navigation(NavBuildSettings settings, int maxAgents)
    : m_settings(settings), m_maxAgents(std::max(1, maxAgents)) {}

// After the crowd is gone each agent's back pointer is cleared, so an agent that outlives the
// service does not hold a dangling one.
Navigation::~Navigation() {
    dropCrowd();
    for (NavAgent* a : m_agents) a->m_navigation = nullptr;
}

int Navigation::placedAgentCount() const {
    int n = 0;
    for (const NavAgent* a : m_agents) n += a->m_crowdIndex >= 0 ? 1 : 0;
    return n;
}

void Navigation::gatherGeometry(World& world, NavGeometry& out) {
    out.clear();
    std::vector<physics::Collider*> colliders;
    auto visit = [&](auto& self, SceneObject& o) -> void {
        if (!o.activeInHierarchy() || o.isRemoved()) return;
        colliders.clear();
        o.getComponents<physics::Collider>(colliders);
        for (physics::Collider* c : colliders) {
            if (c->isActiveAndEnabled() && c->navigationStatic && !c->isTrigger) {
                c->appendWorldTriangles(out.vertices, out.indices);
            }
        }
        for (Transform* child : o.transform().children()) self(self, child->object());
    };
    for (SceneObject* root : world.roots()) visit(visit, *root);
}

// Leaves the agents' path flags and destinations alone, so place() can resume the walk in the next
// crowd. An applied speed of -1 matches no effective speed, as those are at least 0.
void Navigation::dropCrowd() {
    for (NavAgent* a : m_agents) {
        a->m_crowdIndex = -1;
        a->m_appliedSpeed = -1.f;
    }
    m_crowd.reset();
}

bool Navigation::useGeometry(World& world, const NavGeometry& geometry) {
    dropCrowd();
    m_mesh.clear();
    m_source = MeshSource::None;
    m_hash = geometry.hash(m_settings);
    if (geometry.empty()) return true;

    const NavMeshCache cache(world.cacheDir());
    NavMeshData data;
    std::string error;
    bool ready = false;
    const auto recent =
        std::find_if(m_recent.begin(), m_recent.end(), [&](const Recent& r) { return r.hash == m_hash; });
    if (recent != m_recent.end()) {
        data = std::move(recent->data);
        m_recent.erase(recent);
        if (m_mesh.load(data, error)) {
            m_source = MeshSource::Memory;
            ready = true;
        }
    }
    if (!ready && cache.load(m_hash, data)) {
        if (m_mesh.load(data, error)) {
            m_source = MeshSource::Cache;
            ready = true;
        } else {
            logf("Navigation: the cached mesh {} was rejected ({}); rebuilding", cache.fileFor(m_hash).string(), error);
        }
    }
    if (!ready) {
        if (!NavMeshBuilder(m_settings).build(geometry, data, error)) {
            logf("Navigation: the navigation mesh could not be built: {}", error);
            return false;
        }
        if (!m_mesh.load(data, error)) {
            logf("Navigation: the built navigation mesh was rejected: {}", error);
            return false;
        }
        m_source = MeshSource::Built;
        cache.store(m_hash, data);
    }
    if (m_recent.size() >= kMemoryCacheMeshes) m_recent.erase(m_recent.begin());
    m_recent.push_back({m_hash, std::move(data)});
    if (m_mesh.empty()) {
        logf("Navigation: the navigation-static colliders of '{}' have no walkable surface", world.activeScene().name);
        return true;
    }

    m_crowd = std::make_unique<Crowd>();
    m_crowd->crowd = dtAllocCrowd();
    const float maxRadius = std::max(2.f, m_settings.agentRadius * 2.f);
    m_crowd->maxRadius = maxRadius;
    if (!m_crowd->crowd || !m_crowd->crowd->init(m_maxAgents, maxRadius, m_mesh.impl().mesh)) {
        log("Navigation: the agent crowd could not be set up; agents will not move");
        m_crowd.reset();
        return true;
    }
    m_crowd->filterFor(kAllAreas);
    // The coarse sampling: 5 directions on 2 rings refined once, 11 velocities against the careful
    // setting's 75 (7 on 2 rings refined 5 times); the weights stay the crowd's own.
    dtObstacleAvoidanceParams coarse = *m_crowd->crowd->getObstacleAvoidanceParams(kCarefulAvoidance);
    coarse.adaptiveDivs = 5;
    coarse.adaptiveRings = 2;
    coarse.adaptiveDepth = 1;
    m_crowd->crowd->setObstacleAvoidanceParams(kCoarseAvoidance, &coarse);
    // Past the bound, in a crowd larger than that, one ring: 6 velocities, the pushing apart of
    // neighbours doing the rest where it is thickest.
    dtObstacleAvoidanceParams crowded = coarse;
    crowded.adaptiveRings = 1;
    m_crowd->crowd->setObstacleAvoidanceParams(kCrowdedAvoidance, &crowded);
    for (NavAgent* a : m_agents) place(*a);
    return true;
}

std::size_t Navigation::memoryCacheBytes() const {
    std::size_t bytes = 0;
    for (const Recent& r : m_recent) {
        for (const NavMeshData::Tile& t : r.data.tiles) bytes += t.bytes.size();
    }
    return bytes;
}

// The figures are taken before the clear, since they would read zero after it. Clearing alone
// would keep the vector's own storage, hence the shrink. With nothing kept the answer is an empty
// string.
std::string Navigation::onLowMemory(World&) {
    if (m_recent.empty()) return {};
    const std::size_t count = m_recent.size();
    const std::size_t bytes = memoryCacheBytes();
    m_recent.clear();
    m_recent.shrink_to_fit();
    return fmt::format("{} navigation meshes kept in memory ({})", count, memoryText(bytes));
}

void Navigation::onSceneLoaded(World& world) {
    NavGeometry geometry;
    gatherGeometry(world, geometry);
    useGeometry(world, geometry);
}

void Navigation::onSceneUnloading(World&) {
    dropCrowd();
    m_mesh.clear();
    m_source = MeshSource::None;
}

// Adding an agent twice keeps a single entry. Without a crowd the agent merely waits in the list
// until useGeometry() places it.
void Navigation::addAgent(NavAgent& agent) {
    if (std::find(m_agents.begin(), m_agents.end(), &agent) == m_agents.end()) m_agents.push_back(&agent);
    agent.m_crowdIndex = -1;
    agent.m_appliedSpeed = -1.f;
    if (m_crowd) place(agent);
}

// Reads the crowd's radius limit without a null check, so callers must have tested m_crowd first.
void Navigation::warnOversized(NavAgent& a) const {
    if (a.m_loggedSize || (a.radius <= m_crowd->maxRadius && a.height <= kMaxAgentHeight)) return;
    a.m_loggedSize = true;
    logf("NavAgent on '{}': radius {} m and height {} m are limited to {} m and {} m for the crowd", a.object().path(),
         a.radius, a.height, std::min(a.radius, m_crowd->maxRadius), std::min(a.height, kMaxAgentHeight));
}

// The slot is freed before its index is forgotten. The other way round it would stay occupied,
// with its userData still pointing at the agent, until the whole crowd is dropped.
void Navigation::removeAgent(NavAgent& agent) {
    if (m_crowd && agent.m_crowdIndex >= 0) m_crowd->crowd->removeAgent(agent.m_crowdIndex);
    agent.m_crowdIndex = -1;
    agent.m_hasPath = false;
    agent.m_arrived = false;
    m_agents.erase(std::remove(m_agents.begin(), m_agents.end(), &agent), m_agents.end());
}

namespace {

// How far an agent looks for neighbours to steer round, in its radii. An agent past the bound on
// careful agents stands in a crowd of more than that many, packed round the player: the six nearest
// neighbours the crowd keeps are close by, and a nearer search keeps the grid's work per agent from
// growing with how densely the crowd packs.
constexpr float kNeighbourRange = 12.f;
constexpr float kCrowdedNeighbourRange = 4.f;

dtCrowdAgentParams crowdParams(const NavAgent& a, float effectiveSpeed, int filter, float maxRadius, bool coarse,
                               bool crowded = false) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.01f, maxRadius);
    p.height = std::clamp(a.height, 0.01f, kMaxAgentHeight);
    p.maxAcceleration = std::max(0.f, a.acceleration);
    p.maxSpeed = effectiveSpeed;
    p.collisionQueryRange = p.radius * (crowded ? kCrowdedNeighbourRange : kNeighbourRange);
    p.pathOptimizationRange = p.radius * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance samples velocities up to the agent's speed and separation is capped by it: for a
    // halted agent both give zero, at the price of the crowd's dearest work (75 velocity samples
    // against every neighbour per step). Overlapping agents are still pushed apart.
    if (effectiveSpeed > 0.f) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = crowded ? kCrowdedAvoidance : coarse ? kCoarseAvoidance : kCarefulAvoidance;
    p.queryFilterType = static_cast<unsigned char>(filter);
    p.separationWeight = 2.f;
    p.userData = const_cast<NavAgent*>(&a);
    return p;
}

// A halt is expressed as zero speed instead of removal from the crowd, so the agent keeps its slot
// and corridor and other agents still steer round it. A negative speed also counts as zero.
float effectiveSpeed(const NavAgent& a, bool arrived) {
    return (a.isStopped || arrived) ? 0.f : std::max(0.f, a.speed);
}

}  // namespace

bool Navigation::place(NavAgent& a) {
    if (!m_crowd) return false;
    const Vec3 at = a.transform().position() - Vec3(0.f, a.baseOffset, 0.f);
    const dtQueryFilter filter = areaFilter(a.areaMask);
    dtPolyRef ref = 0;
    float nearest[3];
    m_mesh.impl().query->findNearestPoly(toDetour(at), toDetour(kPathSnapHalfExtents), &filter, &ref, nearest);
    if (!ref) {
        if (!a.m_loggedOffMesh) {
            a.m_loggedOffMesh = true;
            logf(
                "NavAgent '{}' at ({:.2f}, {:.2f}, {:.2f}) is not on the navigation mesh; it stays put until it "
                "is moved onto walkable ground",
                a.object().path(), at.x, at.y, at.z);
        }
        return false;
    }
    const int filterSlot = m_crowd->filterFor(a.areaMask);
    const float speed = effectiveSpeed(a, a.m_arrived);
    warnOversized(a);
    const dtCrowdAgentParams params = crowdParams(a, speed, filterSlot, m_crowd->maxRadius, a.m_coarse);
    const int index = m_crowd->crowd->addAgent(nearest, &params);
    if (index < 0) {
        if (!m_crowd->loggedFull) {
            m_crowd->loggedFull = true;
            logf("Navigation: the crowd is full ({} agents); NavAgent '{}' will not move", m_maxAgents,
                 a.object().path());
        }
        return false;
    }
    a.m_loggedOffMesh = false;
    a.m_crowdIndex = index;
    a.m_appliedSpeed = speed;
    a.m_appliedAcceleration = a.acceleration;
    a.m_appliedRadius = a.radius;
    a.m_appliedHeight = a.height;
    a.m_appliedFilter = a.areaMask;
    a.m_appliedCoarse = a.m_coarse;
    a.m_appliedCrowded = false;
    a.m_cornersFresh = false;
    a.transform().setPosition(fromDetour(nearest) + Vec3(0.f, a.baseOffset, 0.f));
    a.m_lastWritten = a.transform().position();
    if (a.m_hasPath) {
        a.m_hasPath = false;
        setDestination(a, a.m_destination);
    }
    return true;
}

bool Navigation::setDestination(NavAgent& a, const Vec3& target) {
    if (m_mesh.empty()) {
        NavHit ignored;
        m_mesh.samplePosition(target, 1.f, kAllAreas, ignored);  // logs the missing mesh once
        return false;
    }
    if (a.m_crowdIndex < 0 && !place(a)) return false;
    NavMesh::Impl& nm = m_mesh.impl();
    dtCrowdAgent* ag = m_crowd->crowd->getEditableAgent(a.m_crowdIndex);
    const dtQueryFilter* filter = m_crowd->crowd->getFilter(ag->params.queryFilterType);
    dtPolyRef endRef = 0;
    float end[3];
    nm.query->findNearestPoly(toDetour(target), toDetour(kDestinationHalfExtents), filter, &endRef, end);
    if (!endRef) {
        if (!a.m_loggedDestination) {
            a.m_loggedDestination = true;
            logf(
                "NavAgent '{}': the destination ({:.2f}, {:.2f}, {:.2f}) is not near the navigation mesh; it keeps "
                "its current path",
                a.object().path(), target.x, target.y, target.z);
        }
        return false;
    }
    const dtPolyRef startRef = ag->corridor.getFirstPoly();
    int count = 0;
    const dtStatus st =
        nm.query->findPath(startRef, endRef, ag->npos, end, filter, nm.polys.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(st) || count == 0) return false;
    count = std::min(count, kCorridorPolygons - 1);
    const bool partial = nm.polys[static_cast<std::size_t>(count - 1)] != endRef;
    float corridorEnd[3];
    dtVcopy(corridorEnd, end);
    if (partial) nm.query->closestPointOnPoly(nm.polys[static_cast<std::size_t>(count - 1)], end, corridorEnd, nullptr);

    // What DetourCrowd does when its own search finishes, done now so the path is ready at once.
    ag->corridor.setCorridor(corridorEnd, nm.polys.data(), count);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = endRef;
    dtVcopy(ag->targetPos, end);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;

    a.m_destination = target;
    a.m_hasPath = true;
    a.m_arrived = false;
    a.m_cornersFresh = false;
    a.m_loggedDestination = false;
    a.m_pathStatus = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

void Navigation::resetPath(NavAgent& a) {
    a.m_hasPath = false;
    a.m_arrived = false;
    if (m_crowd && a.m_crowdIndex >= 0) m_crowd->crowd->resetMoveTarget(a.m_crowdIndex);
}

// Takes a ground point without baseOffset. For an agent with no slot the offset is added here and
// taken off again in place(): ground at height 2 with an offset of 1 puts the transform at 3 and
// searches at 2.
bool Navigation::warp(NavAgent& a, const Vec3& position) {
    if (!m_crowd) return false;
    if (a.m_crowdIndex < 0) {
        a.transform().setPosition(position + Vec3(0.f, a.baseOffset, 0.f));
        return place(a);
    }
    dtCrowdAgent* ag = m_crowd->crowd->getEditableAgent(a.m_crowdIndex);
    const dtQueryFilter* filter = m_crowd->crowd->getFilter(ag->params.queryFilterType);
    dtPolyRef ref = 0;
    float nearest[3];
    m_mesh.impl().query->findNearestPoly(toDetour(position), toDetour(kPathSnapHalfExtents), filter, &ref, nearest);
    if (!ref) {
        // Off the mesh: leave the crowd and wait to be moved back (place() logs it).
        m_crowd->crowd->removeAgent(a.m_crowdIndex);
        a.m_crowdIndex = -1;
        a.m_lastWritten = a.transform().position();
        return place(a);
    }
    // The corridor shrinks to the one polygon under the agent. Neighbours, corners and velocities
    // belong to the old spot and would steer the agent wrongly from the new one, so they go too. A
    // held path is planned again below.
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.f;
    ag->targetReplanTime = 0.f;
    ag->nneis = 0;
    ag->ncorners = 0;
    dtVset(ag->dvel, 0.f, 0.f, 0.f);
    dtVset(ag->nvel, 0.f, 0.f, 0.f);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    dtVcopy(ag->npos, nearest);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    a.transform().setPosition(fromDetour(nearest) + Vec3(0.f, a.baseOffset, 0.f));
    a.m_lastWritten = a.transform().position();
    if (a.m_hasPath) {
        a.m_hasPath = false;
        setDestination(a, a.m_destination);
    } else {
        m_crowd->crowd->resetMoveTarget(a.m_crowdIndex);
    }
    return true;
}

float Navigation::remainingDistance(const NavAgent& a) const {
    if (!a.m_hasPath || !m_crowd || a.m_crowdIndex < 0) return 0.f;
    const dtCrowdAgent* ag = m_crowd->crowd->getAgent(a.m_crowdIndex);
    if (a.m_cornersFresh) {
        if (ag->ncorners == 0) return dtVdist(ag->npos, ag->corridor.getTarget());
        if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) {
            return cornerLineLength(ag->npos, ag->cornerVerts, ag->ncorners);
        }
    }
    // The end is beyond the crowd's few look-ahead corners: measure the whole corridor.
    NavMesh::Impl& nm = m_mesh.impl();
    int count = 0;
    nm.query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                               nm.corners.data(), nm.cornerFlags.data(), nm.cornerPolys.data(), &count,
                               kMaxPathCorners);
    return cornerLineLength(ag->npos, nm.corners.data(), count);
}

// A path from setDestination() is marked valid at once, so this is true only while the crowd is
// replanning by itself.
bool Navigation::pathPending(const NavAgent& a) const {
    if (!m_crowd || a.m_crowdIndex < 0) return false;
    const unsigned char s = m_crowd->crowd->getAgent(a.m_crowdIndex)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 Navigation::velocity(const NavAgent& a) const {
    if (!m_crowd || a.m_crowdIndex < 0) return Vec3(0.f);
    return fromDetour(m_crowd->crowd->getAgent(a.m_crowdIndex)->vel);
}

Vec3 Navigation::meshPosition(const NavAgent& a) const {
    if (!m_crowd || a.m_crowdIndex < 0) return a.transform().position() - Vec3(0.f, a.baseOffset, 0.f);
    return fromDetour(m_crowd->crowd->getAgent(a.m_crowdIndex)->npos);
}

void Navigation::onPhysicsStep(World&, float dt) {
    if (!m_crowd) return;
    dtCrowd& crowd = *m_crowd->crowd;
    const render::Camera* view = m_carefulDistance > 0.f ? render::Camera::main() : nullptr;
    const Vec3 viewAt = view ? view->transform().position() : Vec3(0.f);
    const float farSquared = m_carefulDistance * m_carefulDistance;
    const float nearDistance = std::max(0.f, m_carefulDistance - kCarefulHysteresis);
    const float nearSquared = nearDistance * nearDistance;
    // NOLINTNEXTLINE(modernize-loop-convert): callbacks may append, and an index survives reallocation
    for (std::size_t i = 0; i < m_agents.size(); ++i) {
        NavAgent& a = *m_agents[i];
        if (a.m_crowdIndex < 0 && !place(a)) continue;
        const Vec3 at = a.transform().position();
        if (glm::distance(at, a.m_lastWritten) > kMovedTolerance) {
            warp(a, at - Vec3(0.f, a.baseOffset, 0.f));
            if (a.m_crowdIndex < 0) continue;
        }
        if (!view) {
            a.m_coarse = false;
        } else {
            const Vec3 d = at - viewAt;
            const float squared = glm::dot(d, d);
            if (squared > farSquared) a.m_coarse = true;
            if (squared < nearSquared) a.m_coarse = false;
        }
    }
    m_overCareful.assign(m_agents.size(), 0);
    if (view && m_maxCareful >= 0) limitCareful(viewAt);
    for (std::size_t i = 0; i < m_agents.size(); ++i) {
        NavAgent& a = *m_agents[i];
        if (a.m_crowdIndex < 0) continue;
        // The distance alone decides what the agent wants next step; the bound only this one.
        const bool crowded = m_overCareful[i] != 0;
        const bool coarse = a.m_coarse || crowded;
        const float speed = effectiveSpeed(a, a.m_arrived);
        if (speed != a.m_appliedSpeed || a.acceleration != a.m_appliedAcceleration || a.radius != a.m_appliedRadius ||
            a.height != a.m_appliedHeight || a.areaMask != a.m_appliedFilter || coarse != a.m_appliedCoarse ||
            crowded != a.m_appliedCrowded) {
            const int filter = m_crowd->filterFor(a.areaMask);
            warnOversized(a);
            const dtCrowdAgentParams params = crowdParams(a, speed, filter, m_crowd->maxRadius, coarse, crowded);
            crowd.updateAgentParameters(a.m_crowdIndex, &params);
            if (speed == 0.f) {
                // A halt is a halt: do not coast on the old velocity.
                dtCrowdAgent* ag = crowd.getEditableAgent(a.m_crowdIndex);
                dtVset(ag->vel, 0.f, 0.f, 0.f);
                dtVset(ag->dvel, 0.f, 0.f, 0.f);
                dtVset(ag->nvel, 0.f, 0.f, 0.f);
            }
            a.m_appliedSpeed = speed;
            a.m_appliedAcceleration = a.acceleration;
            a.m_appliedRadius = a.radius;
            a.m_appliedHeight = a.height;
            a.m_appliedFilter = a.areaMask;
            a.m_appliedCoarse = coarse;
            a.m_appliedCrowded = crowded;
        }
    }

    crowd.update(dt, nullptr);

    for (NavAgent* agent : m_agents) {
        NavAgent& a = *agent;
        if (a.m_crowdIndex < 0) continue;
        dtCrowdAgent* ag = crowd.getEditableAgent(a.m_crowdIndex);
        a.m_cornersFresh = true;
        Transform& t = a.transform();
        t.setPosition(fromDetour(ag->npos) + Vec3(0.f, a.baseOffset, 0.f));
        a.m_lastWritten = t.position();
        if (a.updateRotation) {
            Vec3 flat = fromDetour(ag->vel);
            flat.y = 0.f;
            if (glm::dot(flat, flat) > 0.01f) {
                t.setRotation(rotateTowards(t.rotation(), lookRotation(glm::normalize(flat)), a.angularSpeed * dt));
            }
        }
        if (a.m_hasPath && !a.m_arrived && !a.isStopped) {
            const bool endInSight = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
            if (endInSight && remainingDistance(a) <= std::max(a.stoppingDistance, kArrivalTolerance)) {
                a.m_arrived = true;
                dtVset(ag->vel, 0.f, 0.f, 0.f);
                dtVset(ag->dvel, 0.f, 0.f, 0.f);
                dtVset(ag->nvel, 0.f, 0.f, 0.f);
            }
        }
    }
}

void Navigation::limitCareful(const Vec3& viewAt) {
    m_carefulRank.clear();
    for (std::size_t i = 0; i < m_agents.size(); ++i) {
        const NavAgent& a = *m_agents[i];
        if (a.m_crowdIndex < 0 || a.m_coarse) continue;
        const Vec3 d = a.transform().position() - viewAt;
        // Careful now: kept against a newcomer up to about a tenth nearer, so two agents at the
        // same distance do not trade places every step.
        const float key = glm::dot(d, d) * (a.m_appliedCoarse ? 1.f : 0.8f);
        m_carefulRank.emplace_back(key, i);
    }
    const auto limit = static_cast<std::size_t>(m_maxCareful);
    if (m_carefulRank.size() <= limit) return;
    // The index breaks ties, so the same agents are chosen on every run.
    const auto cut = m_carefulRank.begin() + static_cast<std::ptrdiff_t>(limit);
    std::nth_element(m_carefulRank.begin(), cut, m_carefulRank.end());
    for (auto it = cut; it != m_carefulRank.end(); ++it) m_overCareful[it->second] = 1;
}

int Navigation::coarseAvoidanceCount() const {
    int n = 0;
    for (const NavAgent* a : m_agents) n += (a->m_crowdIndex >= 0 && a->m_appliedCoarse) ? 1 : 0;
    return n;
}

bool Navigation::samplesCarefully(const NavAgent& agent) const {
    return agent.m_crowdIndex >= 0 && !agent.m_appliedCoarse;
}

void Navigation::addCensus(CensusFigures& out) const { out.push_back({"navigation agents", m_agents.size()}); }

}  // namespace engine::nav
