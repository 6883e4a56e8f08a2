// Waypoint routes and the patrol that walks them: order of the points, agents and objects without
// one, interrupt and reset, waiting at points; the rotator of wrecks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/packages/patrol/Patrol.h"
#include "platform/packages/patrol/Rotator.h"
#include "platform/packages/patrol/WaypointRoute.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::nav::NavAgent;
using engine::patrol::Patrol;
using engine::patrol::Rotator;
using engine::patrol::WaypointRoute;
using testing_support::TestWorld;

// Leaves height out, so a vehicle above or below a waypoint still measures 0 when it is straight
// over or under it.
float groundDistance(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// A 60 x 60 m floor (top at y = 0) and a square route of four corners 10 m from the centre.
nlohmann::json patrolScene(const nlohmann::json& vehicle) {
    // Mind the brace depth: nlohmann reads a list made only of string-keyed pairs as an object.
    // The extra pair of braces around a single component is what keeps "components" an array.
    return {{"objects",
             {{{"name", "Ground"},
               {"position", {0, -0.5, 0}},
               {"scale", {60, 1, 60}},
               {"components", {{{"type", "BoxCollider"}, {"navigationStatic", true}}}}},
              {{"name", "Route"},
               {"components", {{{"type", "WaypointRoute"}}}},
               {"children",
                {{{"name", "A"}, {"position", {-10, 0, -10}}},
                 {{"name", "B"}, {"position", {10, 0, -10}}},
                 {{"name", "C"}, {"position", {10, 0, 10}}},
                 {{"name", "D"}, {"position", {-10, 0, 10}}}}}},
              vehicle}}};
}

// Fields given here are merged over the defaults: a key already present is replaced and a new one,
// such as waitTime, is added.
nlohmann::json agentVehicle(const nlohmann::json& patrolFields = nlohmann::json::object()) {
    nlohmann::json patrol = {{"type", "Patrol"}, {"route", {{"ref", "Route"}}}, {"speed", 6}};
    patrol.update(patrolFields);
    // The car starts exactly on waypoint A. With acceleration 40 it needs only about 6 / 40 = 0.15
    // s to reach its speed of 6, which keeps the distances in the tests easy to predict.
    return {{"name", "Car"},
            {"position", {-10, 0, -10}},
            {"components", {{{"type", "NavAgent"}, {"acceleration", 40}, {"angularSpeed", 720}}, patrol}}};
}

// The pointers stay null until load() has run, so each test calls it first. They refer to objects
// in the scene loaded last, and a further load() looks them up again.
class PatrolWorld : public ::testing::Test {
protected:
    PatrolWorld() : tw(TestWorld::Options::game()) {}

    void load(const nlohmann::json& vehicle) {
        tw.loadJson(patrolScene(vehicle));
        car = tw->find("Car");
        patrol = car->getComponent<Patrol>();
        route = tw->find("Route")->getComponent<WaypointRoute>();
    }

    /// Steps until the patrol heads for a new waypoint (or `seconds` pass) and answers its index.
    int nextWaypoint(double seconds) {
        const int from = patrol->currentWaypoint();
        for (double t = 0; t < seconds && patrol->currentWaypoint() == from; t += TestWorld::kFrame) tw.step();
        // When time runs out this is still the starting index, so a stuck vehicle shows up in the
        // caller's list as a repeated number.
        return patrol->currentWaypoint();
    }

    TestWorld tw;
    SceneObject* car = nullptr;
    Patrol* patrol = nullptr;
    WaypointRoute* route = nullptr;
};

TEST(WaypointRouteOrder, LoopingAndBackAndForth) {
    TestWorld tw;
    SceneObject* o = tw.make("Route");
    // The points lie at x = 0, 5 and 10.
    for (int i = 0; i < 3; ++i) tw.make("P" + std::to_string(i), o)->transform().setPosition({i * 5.f, 0.f, 0.f});
    auto* route = o->addComponent<WaypointRoute>();
    ASSERT_EQ(route->count(), 3) << "children are the points when the list is empty";

    struct Case {
        bool loop;
        std::vector<int> expected;
    };
    // Both rows start at index 0. Back and forth, point 1 is followed by 2 on the way out and by 0
    // on the way back, so the index alone does not settle the next point; that is what the
    // direction variable is for.
    const Case cases[] = {
        {true, {1, 2, 0, 1, 2, 0}},
        {false, {1, 2, 1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        route->loop = c.loop;
        int index = 0;
        int direction = 1;
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.expected.size(); ++i) seen.push_back(index = route->next(index, direction));
        EXPECT_EQ(seen, c.expected) << (c.loop ? "loop" : "back and forth");
    }
    // P2 is about 3.2 m away (1 along x, 3 along z) and P1 is 5 m away (4 and 3).
    EXPECT_EQ(route->nearest({9.f, 0.f, 3.f}), 2);
    EXPECT_EQ(route->point(1), Vec3(5.f, 0.f, 0.f));

    // An explicit list wins over the children and keeps its own order.
    SceneObject* other = tw.make("Listed");
    auto* listed = other->addComponent<WaypointRoute>();
    EXPECT_EQ(listed->count(), 0);
    SceneObject* p2 = tw->find("Route/P2");
    SceneObject* p0 = tw->find("Route/P0");
    SceneObject* e = tw.make("Explicit");
    // The object is inactive while the component is added, so the list is already filled when the
    // route becomes active.
    e->setActive(false);
    auto* explicitRoute = e->addComponent<WaypointRoute>();
    explicitRoute->waypoints = {p2, p0};
    e->setActive(true);
    ASSERT_EQ(explicitRoute->count(), 2);
    // The first listed point is P2, at x = 2 * 5 = 10.
    EXPECT_EQ(explicitRoute->point(0), Vec3(10.f, 0.f, 0.f));
    p2->transform().setPosition({10.f, 0.f, 4.f});
    EXPECT_EQ(explicitRoute->point(0), Vec3(10.f, 0.f, 4.f)) << "a moved waypoint is followed";
}

TEST_F(PatrolWorld, AgentVisitsTheWaypointsInOrderAndStartsOver) {
    load(agentVehicle());
    tw.step();
    ASSERT_EQ(patrol->currentWaypoint(), 1) << "it starts at A, the nearest point, so it heads for B at once";
    std::vector<int> visited;
    // A side of the square is 20 m, a little over 3 s at speed 6, so 15 s is a generous limit.
    // Four legs bring the car once around, back to heading for B.
    for (int i = 0; i < 4; ++i) visited.push_back(nextWaypoint(15.0));
    EXPECT_EQ(visited, (std::vector<int>{2, 3, 0, 1}));
    EXPECT_LT(groundDistance(car->transform().position(), route->point(0)), 3.f)
        << "it turned toward B just after reaching A";
}

TEST_F(PatrolWorld, InterruptHaltsWhereItIsAndResetResumesTowardTheSameWaypoint) {
    load(agentVehicle());
    // In 1.5 s at speed 6 the car covers at most 9 m of the 20 m side, so it is stopped between A
    // and B and not at a waypoint.
    tw.advance(1.5);
    const int heading = patrol->currentWaypoint();
    patrol->interrupt();
    EXPECT_TRUE(patrol->interrupted);
    // Braking from 6 at 40 takes about 0.15 s. The reference position is read after that, so the
    // stopping distance does not count as drift.
    tw.advance(0.3);
    const Vec3 held = car->transform().position();
    tw.advance(2.0);
    EXPECT_LT(groundDistance(car->transform().position(), held), 0.05f);
    EXPECT_EQ(patrol->currentWaypoint(), heading);

    patrol->reset();
    EXPECT_FALSE(patrol->interrupted);
    tw.advance(1.0);
    EXPECT_GT(groundDistance(car->transform().position(), held), 2.f) << "it drives on";
    // Being nearer to the same waypoint shows that it went on along its leg instead of turning
    // back or picking another point.
    EXPECT_LT(groundDistance(car->transform().position(), route->point(heading)),
              groundDistance(held, route->point(heading)));
}

TEST_F(PatrolWorld, TheInterruptFlagOrADisabledPatrolHaltsTheVehicle) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so a case can act only
        // on the patrol it is handed.
        void (*halt)(Patrol&);
    };
    const Case cases[] = {
        {"flag set", [](Patrol& p) { p.interrupted = true; }},
        {"disabled", [](Patrol& p) { p.setEnabled(false); }},
        {"flag set, then disabled",
         [](Patrol& p) {
             p.interrupted = true;
             p.setEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so the flag or the disabled state of one case does not
        // carry over to the next.
        load(agentVehicle());
        tw.advance(1.0);
        c.halt(*patrol);
        tw.advance(0.3);
        const Vec3 held = car->transform().position();
        tw.advance(2.0);
        EXPECT_LT(groundDistance(car->transform().position(), held), 0.05f) << c.name;
    }
}

TEST_F(PatrolWorld, ItStandsAtEachWaypointForItsWaitTime) {
    load(agentVehicle({{"waitTime", 2.0}}));
    tw.step();
    EXPECT_TRUE(patrol->waiting()) << "it stands on A at the start";
    tw.advance(1.0);
    EXPECT_LT(groundDistance(car->transform().position(), route->point(0)), 0.5f);
    // 1.0 + 1.2 = 2.2 s have now passed since the first step, just over the 2 s wait.
    tw.advance(1.2);
    EXPECT_FALSE(patrol->waiting());
    EXPECT_EQ(patrol->currentWaypoint(), 1);
}

TEST_F(PatrolWorld, WithoutAnAgentItFliesStraightAtItsSpeed) {
    // There is no NavAgent here, so the patrol has to move and turn the object itself, 30 m above
    // the floor.
    load({{"name", "Car"},
          {"position", {-10, 30, -10}},
          {"components", {{{"type", "Patrol"}, {"route", {{"ref", "Route"}}}, {"speed", 10}, {"turnSpeed", 720}}}}});
    tw.step();
    ASSERT_EQ(patrol->currentWaypoint(), 1) << "a point 30 m below counts as reached over the ground";
    const Vec3 start = car->transform().position();
    tw.advance(1.0);
    // One second at speed 10. B is 20 m away over the ground, so the car is still on its first leg
    // and no turn shortens the measured distance.
    EXPECT_NEAR(glm::distance(car->transform().position(), start), 10.f, 0.3f);
    EXPECT_GT(glm::dot(car->transform().forward(), Vec3(1.f, 0.f, 0.f)), 0.99f) << "it faces B";
    EXPECT_EQ(nextWaypoint(5.0), 2);
}

TEST(RotatorSpin, TurnsOnlyWhileEnabled) {
    TestWorld tw;
    auto* r = tw.makeWith<Rotator>("Wreck");
    r->degreesPerSecond = {0.f, 90.f, 0.f};
    r->setEnabled(false);
    tw.advance(1.0);
    EXPECT_NEAR(r->transform().eulerAngles().y, 0.f, 1e-3f);
    r->setEnabled(true);
    // 90 degrees per second for 0.5 s gives 45; had the disabled second counted as well, it would
    // be 135. The tolerance leaves room for one step more or less, which is 1.5 degrees at 60
    // steps per second.
    tw.advance(0.5);
    EXPECT_NEAR(r->transform().eulerAngles().y, 45.f, 1.6f);
}

}  // namespace
