/*
 * Runs navigation agents through a simulated world and checks how they plan, walk, stop, avoid one
 * another and report trouble. A typical test spawns an agent, gives it a destination, advances the
 * world's time and then reads the agent's state and its object's position. Destinations are
 * accepted or refused at the call itself, while walking, and noticing that a transform was moved,
 * need stepped frames. Positions are compared with tolerances where an agent has been walking, so
 * the tests hold the behaviour and not an exact track.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/render/Camera.h"
#include "tests/nav/NavTestSupport.h"

namespace {

using engine::Vec3;
using engine::nav::NavAgent;
using engine::nav::NavPathStatus;
using navtest::horizontalDistance;

// Puts the shared ground-and-island geometry in place before a test body runs, so agents can be
// spawned onto a mesh at once.
class NavAgents : public navtest::NavWorld {
protected:
    NavAgents() { useGeometry(navtest::groundAndIsland()); }
};

TEST_F(NavAgents, AgentArrivesWithItsRemainingDistanceFalling) {
    NavAgent* agent = spawn("Walker", {-8.f, 0.f, -8.f});
    const Vec3 goal{8.f, 0.f, 6.f};
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->setDestination(goal));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending()) << "the path is planned at once";
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    // The way is clear, so the path length is close to the straight line: 16 m in x and 14 m in z
    // give about 21.3 m.
    EXPECT_NEAR(agent->remainingDistance(), glm::distance(Vec3(-8.f, 0.f, -8.f), goal), 0.3f);

    float previous = agent->remainingDistance();
    bool facedMotion = false;
    for (int i = 0; i < 20; ++i) {
        tw.advance(0.5);
        const float now = agent->remainingDistance();
        // Compared with the previous sample and not just the start, so a detour that lengthens the
        // way would show. The small margin absorbs float noise.
        EXPECT_LE(now, previous + 1e-3f) << "after " << (i + 1) * 0.5 << " s";
        previous = now;
        const Vec3 v = agent->velocity();
        // Facing is judged only at a real walking speed, since the direction of a velocity near
        // zero means nothing and normalizing zero is undefined. A dot product above 0.95 is within
        // about 18 degrees.
        if (glm::length(v) > 1.f) {
            facedMotion = facedMotion || glm::dot(agent->transform().forward(), glm::normalize(v)) > 0.95f;
        }
    }
    EXPECT_TRUE(facedMotion) << "the agent turns toward where it walks";
    EXPECT_LE(agent->remainingDistance(), 0.1f);
    EXPECT_LT(horizontalDistance(agent->transform().position(), goal), 0.15f);
    EXPECT_NEAR(agent->transform().position().y, 0.f, 0.25f);
    EXPECT_LT(glm::length(agent->velocity()), 0.01f) << "arrived agents stand still";
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavAgents, SpeedStoppingDistanceAndStopFlagShapeTheWalk) {
    NavAgent* agent = spawn("Walker", {-8.f, 0.f, 0.f});
    agent->speed = 2.f;
    agent->stoppingDistance = 3.f;
    ASSERT_TRUE(agent->setDestination({8.f, 0.f, 0.f}));

    tw.advance(2.0);
    const float x = agent->transform().position().x;
    // Two seconds at 2 m/s is 4 m, so x should be near -4. The 0.6 m margin leaves room for
    // speeding up.
    EXPECT_NEAR(x, -8.f + 2.f * 2.f, 0.6f) << "about speed x time, less the start-up";
    EXPECT_LE(glm::length(agent->velocity()), 2.f + 1e-3f);

    agent->isStopped = true;
    // A short moment to come to rest before the reference position is taken, so that braking is
    // not counted as drift.
    tw.advance(0.1);
    const Vec3 held = agent->transform().position();
    tw.advance(1.0);
    EXPECT_LT(horizontalDistance(agent->transform().position(), held), 0.02f) << "a stopped agent stays";
    EXPECT_TRUE(agent->hasPath()) << "stopping keeps the path";

    agent->isStopped = false;
    // From about x = -4 the agent has some 9 m to go until it is 3 m short of the goal. Ten
    // seconds at 2 m/s is ample, so the range below tests where it stops and not how fast it got
    // there.
    tw.advance(10.0);
    EXPECT_LE(agent->remainingDistance(), 3.f);
    EXPECT_GT(agent->remainingDistance(), 2.7f) << "it stops at the stopping distance, not at the goal";
}

TEST_F(NavAgents, BaseOffsetRaisesTheObjectAndMayChangeWhileRunning) {
    NavAgent* agent = spawn("Jet", {0.f, 0.f, 0.f});
    agent->baseOffset = 5.f;
    tw.step(3);
    EXPECT_NEAR(agent->transform().position().y, 5.f, 0.25f);
    ASSERT_TRUE(agent->setDestination({5.f, 0.f, 0.f}));
    // Thirty steps of 0.1 bring the offset from 5 down to 2. The object must follow it while
    // walking, and the agent still counts as on the mesh although its object hangs above the
    // floor.
    for (int i = 0; i < 30; ++i) {
        agent->baseOffset -= 0.1f;
        tw.step();
    }
    EXPECT_NEAR(agent->transform().position().y, agent->baseOffset, 0.25f);
    EXPECT_GT(agent->transform().position().x, 0.5f) << "it kept walking while sinking";
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavAgents, AgentsKeepApart) {
    // Two files of agents walk into each other along the same line.
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        // Lanes at z = -1.5, -0.5, 0.5 and 1.5 are one metre apart, exactly two radii, which
        // leaves no free gap to slip through.
        const float z = -1.5f + static_cast<float>(i);
        agents.push_back(spawn("East" + std::to_string(i), {-6.f, 0.f, z}));
        // East and West agents are added in turn, so even indexes walk toward positive x and odd
        // ones toward negative x. The count at the end relies on this order.
        agents.back()->setDestination({6.f, 0.f, z});
        agents.push_back(spawn("West" + std::to_string(i), {6.f, 0.f, z}));
        agents.back()->setDestination({-6.f, 0.f, z});
    }
    float closest = 100.f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        tw.step();
        // The 28 pairs are measured after each step, because an overlap in the middle of the run
        // would be gone by the end.
        for (std::size_t a = 0; a < agents.size(); ++a) {
            for (std::size_t b = a + 1; b < agents.size(); ++b) {
                closest = std::min(
                    closest, horizontalDistance(agents[a]->transform().position(), agents[b]->transform().position()));
            }
        }
    }
    // Radii are 0.5 m: centres closer than 0.7 m would mean two agents walked through each other.
    EXPECT_GT(closest, 0.7f);
    int across = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const float x = agents[i]->transform().position().x;
        // Across means more than 3 m past the centre on the far side. Six of eight are enough, as
        // a crowd may hold a few back.
        across += (i % 2 == 0) ? (x > 3.f) : (x < -3.f);
    }
    EXPECT_GE(across, 6) << "most agents got past the others";
}

TEST_F(NavAgents, UnreachableDestinationGivesAPartialPathToTheNearestPoint) {
    NavAgent* agent = spawn("Walker", {0.f, 0.f, 0.f});
    // The call succeeds even though the point cannot be reached. The status, not the return value,
    // tells the caller that the path ends early, and the agent then stops between x = 9 and 10.
    ASSERT_TRUE(agent->setDestination({30.f, 0.f, 0.f}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
    tw.advance(6.0);
    EXPECT_GT(agent->transform().position().x, 9.f);
    EXPECT_LT(agent->transform().position().x, 10.f);

    engine::nav::NavPath path;
    // The query answers for another destination through the caller's path object, and the same
    // agent can get a partial and a complete answer in turn.
    EXPECT_EQ(agent->calculatePath({30.f, 0.f, 0.f}, path), NavPathStatus::Partial);
    EXPECT_EQ(agent->calculatePath({-5.f, 0.f, 5.f}, path), NavPathStatus::Complete);
}

TEST_F(NavAgents, AgentOffTheMeshWaitsAndSaysSoOnce) {
    NavAgent* agent = spawn("Lost", {100.f, 0.f, 100.f});
    tw.step(5);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination({0.f, 0.f, 0.f}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_EQ(agent->transform().position(), Vec3(100.f, 0.f, 100.f)) << "nothing moved it";
    // The whole log is compared, so five steps off the mesh must give exactly one line and the
    // refused destination must add none.
    EXPECT_EQ(tw.log().lines(), (std::vector<std::string>{
                                    "NavAgent 'Lost' at (100.00, 0.00, 100.00) is not on the navigation mesh; it "
                                    "stays put until it is moved onto walkable ground",
                                }));

    // Joining happens during a step, so one is needed between the move and the check.
    agent->transform().setPosition({1.f, 0.f, 1.f});
    tw.step();
    EXPECT_TRUE(agent->isOnNavMesh()) << "moved onto the mesh, it joins";
    EXPECT_TRUE(agent->setDestination({5.f, 0.f, 1.f}));
}

TEST_F(NavAgents, DestinationFarFromTheMeshIsRefusedAndTheOldPathKept) {
    NavAgent* agent = spawn("Walker", {-5.f, 0.f, 0.f});
    ASSERT_TRUE(agent->setDestination({5.f, 0.f, 0.f}));
    // Refusal leaves the earlier destination and path untouched, so a caller can try a point
    // without first saving the old goal.
    EXPECT_FALSE(agent->setDestination({100.f, 0.f, -100.f}));
    EXPECT_EQ(agent->destination(), Vec3(5.f, 0.f, 0.f));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_TRUE(tw.log().containsSubstring("NavAgent 'Walker': the destination (100.00, 0.00, -100.00) is not near"));
    // A point high above the floor heads for the floor below it.
    EXPECT_TRUE(agent->setDestination({2.f, 40.f, 3.f}));
    tw.advance(5.0);
    EXPECT_LT(horizontalDistance(agent->transform().position(), {2.f, 0.f, 3.f}), 0.2f);
}

TEST_F(NavAgents, MovingTheTransformPutsTheAgentThere) {
    NavAgent* agent = spawn("Walker", {-8.f, 0.f, 0.f});
    ASSERT_TRUE(agent->setDestination({8.f, 0.f, 0.f}));
    tw.advance(1.0);
    agent->transform().setPosition({0.f, 0.f, 6.f});
    tw.step();
    // The agent may already have walked for one step from the new place, hence the margin. Its
    // destination survives the move, and the 10 m from here to the goal are covered in the next
    // eight seconds.
    EXPECT_LT(horizontalDistance(agent->transform().position(), {0.f, 0.f, 6.f}), 0.2f);
    tw.advance(8.0);
    EXPECT_LT(horizontalDistance(agent->transform().position(), {8.f, 0.f, 0.f}), 0.15f)
        << "and it walks on from there";
}

TEST_F(NavAgents, DisabledAgentLeavesTheCrowdAndRejoinsWhereItStands) {
    NavAgent* agent = spawn("Walker", {0.f, 0.f, 0.f});
    ASSERT_EQ(nav->placedAgentCount(), 1);
    agent->object().setActive(false);
    // No step is taken in this test: leaving and rejoining the crowd take effect within setActive.
    // The path is dropped on leaving, so a destination has to be set again afterwards.
    EXPECT_EQ(nav->placedAgentCount(), 0);
    EXPECT_FALSE(agent->hasPath());
    agent->transform().setPosition({4.f, 0.f, 4.f});
    agent->object().setActive(true);
    EXPECT_EQ(nav->placedAgentCount(), 1);
    EXPECT_LT(horizontalDistance(agent->transform().position(), {4.f, 0.f, 4.f}), 0.01f);
}

TEST(NavAgentWithoutService, SaysWhatIsMissingAndAnswersSafely) {
    testing_support::TestWorld tw;
    // The navigation types are registered but no Navigation service is added, so the agent has to
    // answer with false and zero and log the reason.
    engine::nav::registerNav();
    NavAgent* agent = tw.make("Walker")->addComponent<NavAgent>();
    EXPECT_FALSE(agent->setDestination({1.f, 0.f, 0.f}));
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(tw.log().contains(
        "NavAgent 'Walker' will not move: the world has no navigation service (add engine::nav::Navigation)"));
}

}  // namespace

namespace {

// A crowd larger than the bound on careful sampling: only the agents nearest the view sample
// carefully, the rest coarsely, and an agent left out regains the careful sampling as soon as the
// bound allows it, even though it stands where it stood.
TEST_F(NavAgents, OnlyTheAgentsNearestTheViewSampleCarefullyInALargeCrowd) {
    engine::SceneObject* view = tw.make("Main Camera");
    view->setTag("MainCamera");
    view->addComponent<engine::render::Camera>();
    std::vector<NavAgent*> crowd;
    for (int i = 0; i < 12; ++i) {
        // The row runs from x = -9 to 7.5 in steps of 1.5, which puts walker 6 at x = 0 and walker
        // 11 at the far end.
        NavAgent* a = spawn("Walker " + std::to_string(i), {-9.f + 1.5f * static_cast<float>(i), 0.f, 4.f});
        ASSERT_TRUE(a->setDestination({-9.f + 1.5f * static_cast<float>(i), 0.f, -8.f}));
        crowd.push_back(a);
    }
    struct Case {
        int bound;
        int coarse;  // agents on the coarse sampling after a step
    };
    // With twelve agents the coarse count is twelve minus the bound, never below zero: 7 gives 5
    // and 20 gives 0. A negative bound means no limit. Tight and loose bounds alternate, so agents
    // must both lose and regain careful sampling.
    for (const Case& c : {Case{4, 8}, Case{-1, 0}, Case{12, 0}, Case{0, 12}, Case{7, 5}, Case{20, 0}}) {
        SCOPED_TRACE(c.bound);
        nav->setMaxCarefulAgents(c.bound);
        tw.step(3);
        EXPECT_EQ(nav->coarseAvoidanceCount(), c.coarse);
    }
    // The nearest is kept: with one careful place it goes to the walker in the middle, until the one
    // at the far end is brought right in front of the view.
    nav->setMaxCarefulAgents(1);
    tw.step(3);
    EXPECT_TRUE(nav->samplesCarefully(*crowd[6]));
    EXPECT_FALSE(nav->samplesCarefully(*crowd[11]));
    // Nothing but the position changes here, so the single place must pass from walker 6 to walker
    // 11 by distance alone, with the other eleven coarse.
    crowd[11]->transform().setPosition({0.f, 0.f, 1.f});
    tw.step(3);
    EXPECT_FALSE(nav->samplesCarefully(*crowd[6]));
    EXPECT_TRUE(nav->samplesCarefully(*crowd[11]));
    EXPECT_EQ(nav->coarseAvoidanceCount(), 11);
}

}  // namespace
