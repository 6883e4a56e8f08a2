/*
 * Loads whole scenes and checks what the navigation service makes of them: which colliders become
 * part of the mesh, where a reload takes its mesh from, and whether agents placed by the scene
 * walk their routes. Loading a scene settles the mesh and places its agents, so tests read the
 * source and the agents right after it. A repeated load is answered from memory first, and from
 * the disk once the kept meshes are dropped. The last test runs a complete game scene with all
 * services and tolerates no log line.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/register.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavRoute.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/nav/NavTestSupport.h"

namespace {

using engine::Vec3;
using engine::nav::Navigation;
using engine::nav::NavPathStatus;

// Floor alone meets all the conditions: Far lacks the mark, Hidden is inactive and Zone is a
// trigger. They lie at least 15 m from the floor, so a sample at one of their centres cannot find
// the floor by mistake. Walker's route is 10 m along x and then 10 m along z.
const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20],
   "components": [{"type": "BoxCollider", "navigationStatic": true}]},
  {"name": "Far", "position": [40, -0.5, 0], "scale": [10, 1, 10],
   "components": [{"type": "BoxCollider"}]},
  {"name": "Hidden", "active": false, "position": [-40, -0.5, 0], "scale": [10, 1, 10],
   "components": [{"type": "BoxCollider", "navigationStatic": true}]},
  {"name": "Zone", "position": [0, -0.5, 30], "scale": [10, 1, 10],
   "components": [{"type": "BoxCollider", "navigationStatic": true, "isTrigger": true}]},
  {"name": "Walker", "position": [-5, 0, -5], "components": [{"type": "NavAgent"},
   {"type": "NavRoute", "loop": false, "points": [[5, 0, -5], [5, 0, 5]]}]}
]})";

class NavigationScenes : public navtest::NavWorld {};

TEST_F(NavigationScenes, MeshComesFromNavigationStaticCollidersOnly) {
    tw.loadJson(std::string(kScene));
    EXPECT_EQ(nav->meshSource(), Navigation::MeshSource::Built);
    engine::nav::NavHit hit;
    EXPECT_TRUE(nav->mesh().samplePosition({0.f, 0.f, 0.f}, 0.5f, -1, hit)) << "the marked floor";
    // The reach of 1 m is far less than the 30 m back to the floor, so a hit here could come only
    // from the object's own surface.
    EXPECT_FALSE(nav->mesh().samplePosition({40.f, 0.f, 0.f}, 1.f, -1, hit)) << "not marked";
    EXPECT_FALSE(nav->mesh().samplePosition({-40.f, 0.f, 0.f}, 1.f, -1, hit)) << "inactive";
    EXPECT_FALSE(nav->mesh().samplePosition({0.f, 0.f, 30.f}, 1.f, -1, hit)) << "a trigger";
}

TEST_F(NavigationScenes, ReloadingTheSceneLoadsTheMeshFromMemoryThenFromTheDiskCache) {
    tw.loadJson(std::string(kScene));
    ASSERT_EQ(nav->meshSource(), Navigation::MeshSource::Built);
    const auto hash = nav->geometryHash();
    EXPECT_TRUE(std::filesystem::exists(tw.dataDir() / "cache"));
    // The same text gives the same triangles and settings, hence the same hash, and the mesh kept
    // from the first load can serve again.
    tw.loadJson(std::string(kScene));
    EXPECT_EQ(nav->meshSource(), Navigation::MeshSource::Memory);
    EXPECT_EQ(nav->geometryHash(), hash);
    EXPECT_EQ(nav->placedAgentCount(), 1) << "the new scene's agent stands on the kept mesh";

    // Low memory drops the kept meshes, not the one in use; the next load reads the disk cache.
    EXPECT_EQ(nav->memoryCacheCount(), 1u);
    EXPECT_NE(nav->onLowMemory(tw.world()).find("1 navigation meshes kept in memory"), std::string::npos);
    // The count is of kept meshes and is apart from the mesh in use, which must still answer the
    // sample that follows.
    EXPECT_EQ(nav->memoryCacheCount(), 0u);
    engine::nav::NavHit hit;
    EXPECT_TRUE(nav->mesh().samplePosition({0.f, 0.f, 0.f}, 0.5f, -1, hit)) << "the mesh in use stays";
    EXPECT_EQ(nav->onLowMemory(tw.world()), "") << "nothing left to drop";
    tw.loadJson(std::string(kScene));
    EXPECT_EQ(nav->meshSource(), Navigation::MeshSource::Cache);
    EXPECT_EQ(nav->placedAgentCount(), 1);
}

TEST_F(NavigationScenes, AgentLoadedWithTheSceneFollowsItsRoute) {
    tw.loadJson(std::string(kScene));
    auto* walker = tw->find("Walker")->getComponent<engine::nav::NavAgent>();
    auto* route = tw->find("Walker")->getComponent<engine::nav::NavRoute>();
    ASSERT_TRUE(walker->isOnNavMesh());
    // The two legs come to 20 m, so the agent has to average at least 2.5 m/s. With looping off
    // the count then stays at 2 however long the walker stands at the end.
    tw.advance(8.0);
    EXPECT_EQ(route->reachedCount(), 2);
    EXPECT_LT(navtest::horizontalDistance(walker->transform().position(), {5.f, 0.f, 5.f}), 0.6f);
}

TEST_F(NavigationScenes, SceneWithoutNavigationGeometryAnswersNone) {
    tw.loadJson(std::string(R"({"objects": [{"name": "Walker", "components": [{"type": "NavAgent"}]}]})"));
    EXPECT_TRUE(nav->mesh().empty());
    EXPECT_EQ(nav->meshSource(), Navigation::MeshSource::None);
    auto* walker = tw->find("Walker")->getComponent<engine::nav::NavAgent>();
    EXPECT_FALSE(walker->setDestination({1.f, 0.f, 1.f}));
    engine::nav::NavPath path;
    // The static accessor is asked here instead of the service, so code that reaches the mesh that
    // way gets the same invalid answer.
    EXPECT_EQ(engine::nav::NavMesh::current().calculatePath({0.f, 0.f, 0.f}, {1.f, 0.f, 1.f}, -1, path),
              NavPathStatus::Invalid);
    // The refused destination and the refused path query together leave one line.
    EXPECT_EQ(tw.log().lines().size(), 1u);
    // No result is checked after this: an agent without a mesh merely has to get through ten more
    // updates.
    tw.step(10);
}

TEST(PhysicsDemoScene, RunsWithItsWalkerAndBeacon) {
    // The scene as the game runs it, with every service (its menu needs the UI one).
    testing_support::TestWorld tw{testing_support::TestWorld::Options::game()};
    auto& nav = *tw->service<Navigation>();
    tw->loadSceneNow("PhysicsDemo");
    ASSERT_FALSE(nav.mesh().empty());
    auto* walker = tw->find("Walker")->getComponent<engine::nav::NavAgent>();
    auto* route = tw->find("Walker")->getComponent<engine::nav::NavRoute>();
    ASSERT_TRUE(walker->isOnNavMesh());

    // The ramp joins the platform to the floor: its top is reachable.
    engine::nav::NavPath path;
    // The goal has y = 2, the height of the platform, so a complete result needs the ramp to be
    // part of the mesh.
    EXPECT_EQ(nav.mesh().calculatePath({-8.f, 0.f, -8.f}, {12.f, 2.f, 10.f}, -1, path), NavPathStatus::Complete);

    tw.advance(10.0);
    EXPECT_GE(route->reachedCount(), 1) << "it walked into the trigger zone";
    EXPECT_EQ(route->currentIndex(), 1) << "and is on its way to the platform";
    const Vec3 at = walker->transform().position();
    EXPECT_GT(at.x, 0.f) << at.x << ", " << at.y << ", " << at.z;
    float highest = 0.f;
    // Single steps rather than one long advance, because the greatest height is passed on the way
    // and the end position alone would not show it. These are 1200 frames.
    for (int i = 0; i < 60 * 20; ++i) {
        tw.step();
        highest = std::max(highest, walker->transform().position().y);
    }
    EXPECT_GE(route->reachedCount(), 3) << "up the ramp, onto the platform and round the wall";
    // The platform's top is at y = 2; the 0.1 m less allows for the agent's height following the
    // mesh rather than the collider.
    EXPECT_GT(highest, 1.9f) << "it stood on the platform";
    auto* beacon = tw->find("Beacon")->getComponent<engine::anim::Animator>();
    // Either state is accepted, since the test does not fix which one the beacon is in at this
    // moment.
    EXPECT_TRUE(beacon->isInState("Spin") || beacon->isInState("Pulse")) << beacon->currentStateName();
    for (const std::string& line : tw.log().lines()) ADD_FAILURE() << "unexpected log line: " << line;
}

}  // namespace
