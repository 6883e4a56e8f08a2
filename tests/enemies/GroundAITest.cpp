// The ground enemy's state machine on a navigation mesh: the attack band, losing sight, death and
// hits, the idle/wander cycle and its failed picks, and the detection sphere in front of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/AIController.h"
#include "game/enemies/EnemyDetector.h"
#include "game/level/GameManager.h"
#include "game/player/TargetScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/packages/character/Damage.h"
#include "platform/packages/character/Health.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/nav/NavTestSupport.h"

namespace {

using enemies_test::countLines;
using enemies_test::countTagged;
using engine::SceneObject;
using engine::Vec3;
using game::AIController;
using testing_support::TestWorld;

// An 80 x 80 m floor (top at y = 0), a robot at the origin with one blow (a TestShot from its
// muzzle), and the player 30 m away on +X with a health of 100.
nlohmann::json robotScene(const nlohmann::json& aiFields) {
    // The nested braces decide the JSON shape: a list made up only of string-keyed pairs becomes
    // an object, any other list an array. Attacks is therefore an array of one object and
    // spawnPoints an array of one reference; dropping a brace level would change the type the
    // component receives.
    nlohmann::json ai = {{"type", "AIController"},
                         {"walkSpeed", 2},
                         {"runSpeed", 4},
                         {"Attacks",
                          {{{"prefab", {{"asset", "templates/TestShot"}}},
                            {"spawnPoints", {{{"ref", "Robot/Muzzle"}}}},
                            {"attackDelay", 0.5}}}}};
    // Replaces whole top-level values, so fields given by a test win over the defaults: runSpeed 0
    // pins the robot, and an empty Attacks array removes the blow instead of merging with it.
    ai.update(aiFields);
    return {
        {"objects",
         {{{"name", "Ground"},
           {"position", {0, -0.5, 0}},
           {"scale", {80, 1, 80}},
           {"components", {{{"type", "BoxCollider"}, {"navigationStatic", true}}}}},
          {{"name", "Robot"},
           {"tag", "Enemy"},
           {"components",
            {{{"type", "NavAgent"}, {"acceleration", 40}},
             {{"type", "Animator"}, {"controller", {{"asset", "anim/TestRobot"}}}},
             {{"type", "TargetScript"}},
             ai}},
           {"children", {{{"name", "Muzzle"}, {"position", {0, 1, 1}}}}}},
          {{"name", "Level"}, {"components", {{{"type", "GameManager"}, {"levels", nlohmann::json::array()}}}}},
          {{"name", "Player"}, {"tag", "Player"}, {"position", {30, 0, 0}}, {"components", {{{"type", "Health"}}}}}}}};
}

// Holds borrowed pointers into the world, null until load() has run. load() looks them all up
// again, so a test that loads once per case works on the current scene. Once the robot has been
// removed they must not be used; the death test looks it up by name instead.
class GroundAI : public ::testing::Test {
protected:
    // robotScene names its shot and animator controller by asset path, so the world has to look in
    // the fixture's asset folder.
    GroundAI() : tw(enemies_test::fixtureWorld()) {}

    // Builds the scene, refreshes the pointers and runs it once, so a test acts on a robot that
    // has already been through a step. Times measured afterwards come on top of that step.
    void load(const nlohmann::json& aiFields) {
        tw.loadJson(robotScene(aiFields));
        robot = tw->find("Robot");
        player = tw->find("Player");
        ai = robot->getComponent<AIController>();
        anim = robot->getComponent<engine::anim::Animator>();
        tw.step();
    }
    /// Puts the player `d` metres from the robot along +X.
    void placePlayer(float d) { player->transform().setPosition(robot->transform().position() + Vec3(d, 0.f, 0.f)); }
    // Reports the player by hand. robotScene contains no EnemyDetector, so the moment of detection
    // is the moment of this call, whatever the distance.
    void engage() { ai->PassTransform(player->transform()); }
    // Counts active objects only, so a shot that has been removed or switched off drops out of the
    // number.
    int shots() { return countTagged(tw.world(), "Shot"); }

    TestWorld tw;
    SceneObject* robot = nullptr;
    SceneObject* player = nullptr;
    AIController* ai = nullptr;
    engine::anim::Animator* anim = nullptr;
};

// The player stands at 3 m, inside the attack distance of 5. Engaging changes the state within the
// call itself, the next step stops the agent and begins the attack, and the shot follows only
// later, within the next 0.3 s.
TEST_F(GroundAI, AttacksReleaseThroughTheAnimationAndDamageThePlayer) {
    load({{"Aggressive", true}, {"AttackDistance", 5}, {"StayIdle", true}});
    placePlayer(3.f);
    engage();
    EXPECT_EQ(ai->state, game::AIController::State::Engaged);
    EXPECT_TRUE(tw.log().contains("following"));
    tw.step();
    EXPECT_TRUE(tw.log().contains("Preparing -- 0"));
    EXPECT_TRUE(ai->isAttacking);
    EXPECT_TRUE(ai->agent->isStopped);
    EXPECT_EQ(shots(), 0) << "nothing is released before the animation's event";
    tw.advance(0.3);
    EXPECT_TRUE(tw.log().contains("AICotroller attack"));
    EXPECT_EQ(shots(), 1);
    SceneObject* shot = tw->findWithTag("Shot");
    EXPECT_LT(glm::distance(shot->transform().position(), tw->find("Robot/Muzzle")->transform().position()), 1e-3f);
    // Looks at the template and not at the shot, because the player's tag is expected on the
    // object that later shots are made from.
    auto* templateDamage = tw->templateObject("templates/TestShot")->getComponent<engine::character::Damage>();
    EXPECT_EQ(templateDamage->tags.at(0), "Player") << "the template itself now damages the player";
    EXPECT_TRUE(anim->getBool("Idle"));
}

// With AttackDistance 5 there are three zones: up to and including 5 m it attacks, above 5 and up
// to 10 m it does neither, and beyond 10 m it chases. The gap keeps a player at the edge from
// flipping the robot between the two.
TEST_F(GroundAI, BetweenAttackDistanceAndFiveMoreItNeitherAttacksNorChases) {
    struct Case {
        float distance;
        bool attacks;
        bool chases;
    };
    const Case cases[] = {
        {4.f, true, false},    // within AttackDistance 5
        {5.f, true, false},    // at it
        {7.f, false, false},   // inside the band
        {10.f, false, false},  // at its far edge
        {11.f, false, true},   // beyond: the chase resumes
    };
    for (const Case& c : cases) {
        // A run speed of 0 keeps the robot where it is, so the distance set below still holds at
        // the end of the run, even in the 11 m case where it wants to chase.
        load({{"Aggressive", true}, {"AttackDistance", 5}, {"StayIdle", true}, {"runSpeed", 0}});
        placePlayer(3.f);
        engage();
        tw.advance(1.5);  // attacks, and is stopped
        ASSERT_GE(shots(), 1);
        placePlayer(c.distance);
        // An attack starts when the robot goes from not attacking to attacking (it stops and turns to
        // the player); one already under way when the player moved may still release its shot.
        int attacksStarted = 0;
        // Starts from the present value, so an attack already under way when the player moves is
        // not counted as a new one.
        bool was = ai->isAttacking;
        for (int frame = 0; frame < 180; ++frame) {
            tw.step(1);
            if (ai->isAttacking && !was) ++attacksStarted;
            was = ai->isAttacking;
        }
        EXPECT_EQ(attacksStarted > 0, c.attacks) << "at " << c.distance;
        EXPECT_EQ(anim->getBool("Follow"), c.chases) << "at " << c.distance;
        // Only the 11 m case puts the agent to the test here: it must be running with its
        // destination on the player. In the other cases c.chases makes the left side false at
        // once, and the Follow flag above carries the check.
        EXPECT_EQ(c.chases && ai->agent && !ai->agent->isStopped &&
                      glm::distance(ai->destPos, player->transform().position()) < 1e-3f,
                  c.chases)
            << "a chase heads for the player at " << c.distance;
    }
}

// Leaving the sphere only raises leftCollider. The distance is judged in the steps that follow,
// and the limit itself counts as lost: with LostSightDistance 20 the robot stays engaged at 19.9 m
// and gives up at 20.
TEST_F(GroundAI, LeavingTheSphereGivesUpOnlyAtLostSightDistance) {
    struct Case {
        float distance;
        bool stillEngaged;
    };
    const Case cases[] = {{19.f, true}, {19.9f, true}, {20.f, false}, {30.f, false}};
    for (const Case& c : cases) {
        // No attacks and no run speed, so neither a blow nor a chase can alter the distance under
        // test.
        load({{"Aggressive", true},
              {"LostSightDistance", 20},
              {"StayIdle", true},
              {"runSpeed", 0},
              {"Attacks", nlohmann::json::array()}});
        placePlayer(15.f);
        engage();
        tw.step();
        // The exit is reported at 15 m, well within the limit, so leftCollider can be seen set
        // before the move to the tested distance decides the outcome.
        ai->ExitCollider(player->transform());
        EXPECT_TRUE(ai->leftCollider);
        placePlayer(c.distance);
        tw.step(3);
        EXPECT_EQ(ai->isEnemyDetected, c.stillEngaged) << "at " << c.distance;
        EXPECT_EQ(ai->state == game::AIController::State::Engaged, c.stillEngaged) << "at " << c.distance;
        // Giving up clears the flag together with the detection and the state, so all three share
        // one expected value.
        EXPECT_EQ(ai->leftCollider, c.stillEngaged) << "at " << c.distance;
    }
}

// Aggressive is left out of the fields. Detection still engages the robot and gives it the
// player's position as destination, but no attack comes even after it has arrived inside
// AttackDistance.
TEST_F(GroundAI, ANonAggressiveEnemyRunsOnceToThePlayerAndNeverAttacks) {
    load({{"AttackDistance", 5}, {"StayIdle", true}});
    placePlayer(10.f);
    const Vec3 where = player->transform().position();
    engage();
    EXPECT_EQ(ai->state, game::AIController::State::Engaged);
    EXPECT_LT(glm::distance(ai->destPos, where), 1e-4f);
    // Ten metres at a run speed of 4 take about 2.5 s, so 4 s leave room for speeding up and
    // braking.
    tw.advance(4.0);
    // Measured on the ground plane only, so a height difference between agent and player does not
    // count. The 1.5 m allow for stopping short of the exact point.
    EXPECT_LT(
        glm::length(glm::vec2(robot->transform().position().x - where.x, robot->transform().position().z - where.z)),
        1.5f);
    EXPECT_EQ(countLines(tw.log(), "Preparing -- 0"), 0);
    EXPECT_EQ(shots(), 0);
}

TEST_F(GroundAI, KillingTwiceDiesOnceAndHitsAfterDeathDoNothing) {
    load({{"Aggressive", true}, {"StayIdle", true}});
    ai->HurtEnemy();
    EXPECT_EQ(countLines(tw.log(), "Enemy Hurt"), 1);
    EXPECT_TRUE(anim->isTriggerSet("Hit"));
    // Gives the animator a step to use up the Hit trigger; if it stayed set, the check after death
    // could not tell an old hit from a new one.
    tw.step();

    // Both counters start at the same 3, so the result shows which one this enemy belongs to:
    // robots go to 2, cars stay at 3, and the second kill takes nothing more.
    game::GameManager::ins->RoboTargetsLeft = 3;
    game::GameManager::ins->CarTargetsLeft = 3;
    ai->Kill_Enemy();
    ai->Kill_Enemy();
    EXPECT_TRUE(tw.log().contains("Enemy Dead"));
    EXPECT_EQ(game::GameManager::ins->RoboTargetsLeft, 2) << "the robot counter goes down once";
    EXPECT_EQ(game::GameManager::ins->CarTargetsLeft, 3);
    EXPECT_TRUE(ai->isDead);
    EXPECT_TRUE(ai->FreezeAll);
    EXPECT_TRUE(anim->isTriggerSet("Dead"));
    EXPECT_FALSE(robot->getComponent<game::TargetScript>()->enabled()) << "no longer offered to targeting";
    tw.step();

    ai->HurtEnemy();
    EXPECT_EQ(countLines(tw.log(), "Enemy Hurt"), 1);
    EXPECT_FALSE(anim->isTriggerSet("Hit"));

    engage();
    EXPECT_FALSE(ai->isEnemyDetected) << "a dead enemy refuses detections";
    // With the single step since the kill, this reaches just over 4.8 s, still short of the 5 s
    // removal; the next 0.3 s carry it past. The lookup is by name because the stored pointer
    // cannot show a removal.
    tw.advance(4.8);
    EXPECT_NE(tw->find("Robot"), nullptr);
    tw.advance(0.3);
    EXPECT_EQ(tw->find("Robot"), nullptr) << "removed 5 s after death";
}

// Neither moveFreely nor StayIdle is set. After the idle time of 1 s the animator's Idle flag goes
// off although the state remains Idle, so the flag and the state must not be taken for the same
// thing.
TEST_F(GroundAI, WithoutMoveFreelyItClearsItsBooleansEveryFrameAndNeverMoves) {
    load({{"idleTime", 1}});
    const Vec3 start = robot->transform().position();
    EXPECT_TRUE(anim->getBool("Idle"));
    tw.advance(0.9);
    EXPECT_TRUE(anim->getBool("Idle")) << "still inside its first idle time";
    tw.advance(0.2);
    for (int frame = 0; frame < 30; ++frame) {
        tw.step();
        EXPECT_FALSE(anim->getBool("Idle"));
        EXPECT_FALSE(anim->getBool("Walk"));
        EXPECT_EQ(ai->state, game::AIController::State::Idle);
    }
    tw.advance(4.0);
    EXPECT_LT(glm::distance(robot->transform().position(), start), 1e-3f);
}

// StayIdle wins over moveFreely: through 5 s the countdown stays at 0 and no walk begins. It does
// not hold back detection, which engages the robot as usual.
TEST_F(GroundAI, StayIdleKeepsItIdleWithItsTimerUntouchedUntilItDetectsThePlayer) {
    load({{"StayIdle", true}, {"moveFreely", true}, {"Aggressive", true}});
    const Vec3 start = robot->transform().position();
    tw.advance(5.0);
    EXPECT_EQ(ai->state, game::AIController::State::Idle);
    EXPECT_EQ(ai->countdown, 0.f);
    EXPECT_TRUE(anim->getBool("Idle"));
    EXPECT_LT(glm::distance(robot->transform().position(), start), 1e-3f);
    placePlayer(20.f);
    engage();
    EXPECT_EQ(ai->state, game::AIController::State::Engaged);
    EXPECT_TRUE(anim->getBool("Follow"));
    tw.advance(1.0);
    // At a run speed of 4 one second gives just under 4 m, so 2 m leaves a margin for
    // acceleration.
    EXPECT_GT(robot->transform().position().x, start.x + 2.f) << "it runs toward the player";
}

TEST_F(GroundAI, ItWandersToReachablePointsAndRestsInBetween) {
    load({{"moveFreely", true}, {"idleTime", 0.5}, {"walkTime", 3}, {"MoveRadius", 30}});
    tw.advance(0.6);
    ASSERT_EQ(ai->state, game::AIController::State::Wandering);
    EXPECT_TRUE(anim->getBool("Walk"));
    EXPECT_TRUE(ai->startMove);
    EXPECT_EQ(ai->agent->speed, 2.f);
    const Vec3 start = robot->transform().position();
    tw.advance(1.0);
    EXPECT_GT(glm::distance(robot->transform().position(), start), 1.f);
    // This makes 3.1 s since the robot was seen wandering, more than its walkTime of 3. The walk
    // began about 0.5 s in, so it ends near 3.5 s; the check falls at about 3.7 s, before the next
    // 0.5 s rest is over.
    tw.advance(2.1);
    EXPECT_EQ(ai->state, game::AIController::State::Idle) << "the walk time is over";
    EXPECT_TRUE(ai->agent->isStopped);
}

// Navigation geometry built in code: boxes of triangles, each of one navigation area.
void areaBox(engine::nav::NavGeometry& g, const Vec3& centre, const Vec3& size, std::uint8_t area) {
    // The primitive is a cube centred on its origin, scaled per axis and then moved. A centre at y
    // = -0.5 with height 1 therefore puts the walkable top at y = 0.
    const engine::MeshData cube = engine::makePrimitive(engine::PrimitiveType::Cube);
    std::vector<Vec3> vertices;
    for (const Vec3& p : cube.positions) vertices.push_back(centre + p * size);
    g.append(vertices, std::vector<int>(cube.indices.begin(), cube.indices.end()), area);
}

/// A robot that wanders freely (no idle time), placed at `at` on the geometry `g`.
AIController* wanderer(TestWorld& tw, const engine::nav::NavGeometry& g, const Vec3& at, float moveRadius) {
    // The geometry has to be in place before the agent is created on it.
    EXPECT_TRUE(tw->service<engine::nav::Navigation>()->useGeometry(tw.world(), g));
    SceneObject* robot = tw.make("Robot");
    // Kept inactive while it is put together, so the components first run with the position and
    // fields set below. The robot gets no Animator and no GameManager is made, so the controller
    // must cope without either.
    robot->setActive(false);
    robot->transform().setPosition(at);
    robot->addComponent<engine::nav::NavAgent>();
    auto* ai = robot->addComponent<AIController>();
    ai->moveFreely = true;
    ai->idleTime = 0.f;
    ai->MoveRadius = moveRadius;
    robot->setActive(true);
    return ai;
}

// The robot stands on an island of area 1, which the wander query (area 0 only) never finds; every
// pick lands on the area-0 floor that no path from the island reaches, or at the origin, on that floor.
TEST(GroundAIPicks, TenFailedPicksSendItIdleAndTheCountCarriesOver) {
    TestWorld tw(enemies_test::fixtureWorld());
    engine::nav::NavGeometry g;
    areaBox(g, {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f}, 0);
    areaBox(g, {50.f, -0.5f, 0.f}, {8.f, 1.f, 8.f}, 1);
    AIController* ai = wanderer(tw, g, {50.f, 0.f, 0.f}, 60.f);
    // Set only after the robot was activated with an idle time of 0: the first step picks at once,
    // and the 0.5 s apply to the rest that follows the tenth failure.
    ai->idleTime = 0.5f;
    std::vector<float> counts;
    for (int frame = 0; frame < 12; ++frame) {
        tw.step();
        // Despite its name this field holds the number of failed picks in these checks.
        counts.push_back(ai->tempStoppingDist);
    }
    // One failure per step up to 9; the tenth sets the count back to 0 and starts the rest, so
    // steps eleven and twelve add nothing.
    const std::vector<float> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(ai->state, game::AIController::State::Idle);
    EXPECT_GT(ai->countdown, 0.4f) << "the tenth failure armed the idle time";
    tw.advance(0.4);
    EXPECT_EQ(ai->tempStoppingDist, 0.f) << "resting";
    // Together with the two steps already rested, 0.55 s go past the 0.5 s idle time, and failures
    // are counted again.
    tw.advance(0.15);
    EXPECT_GT(ai->tempStoppingDist, 0.f) << "after the rest it picks again";
}

// A mesh of area 1 only: the wander query finds nothing, so the pick is the world origin, which the
// path test then judges like any other point.
TEST(GroundAIPicks, APickThatFindsNothingIsTheOriginJudgedByThePathTest) {
    struct Case {
        const char* name;
        Vec3 robotAt;
        bool reachable;
    };
    // The first floor spans -12 to 12 on X and Z and holds both robot and origin. The second robot
    // stands on the box from 36 to 44 on X, 24 m from that floor's edge, so no path leads over.
    const Case cases[] = {
        {"origin on the robot's floor", {8.f, 0.f, 8.f}, true},
        {"origin on a floor the robot's island does not touch", {40.f, 0.f, 0.f}, false},
    };
    for (const Case& c : cases) {
        TestWorld tw(enemies_test::fixtureWorld());
        engine::nav::NavGeometry g;
        areaBox(g, {0.f, -0.5f, 0.f}, {24.f, 1.f, 24.f}, 1);
        areaBox(g, {40.f, -0.5f, 0.f}, {8.f, 1.f, 8.f}, 1);
        AIController* ai = wanderer(tw, g, c.robotAt, 5.f);
        tw.step(2);
        // The fallback ignores MoveRadius: the origin is about 11.3 m from the first robot and 40
        // m from the second, yet both have a radius of 5.
        EXPECT_EQ(ai->destPos, Vec3(0.f)) << c.name;
        EXPECT_EQ(ai->state == game::AIController::State::Wandering, c.reachable) << c.name;
        EXPECT_EQ(ai->tempStoppingDist > 0.f, !c.reachable) << c.name;
    }
}

TEST_F(GroundAI, TheDetectionSphereTakesTheRangeAndReportsOnlyThePlayersRoot) {
    // Uses its own scene in place of load(), because it needs a real sphere with a detector. The
    // fixture's pointers stay null here, and the local ai hides the member of that name.
    tw.loadJson(R"({"objects": [
      {"name": "Robot", "tag": "Enemy", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "AIController", "DetectRange": 6, "StayIdle": true}],
       "children": [{"name": "Sphere", "components": [
         {"type": "SphereCollider", "isTrigger": true},
         {"type": "EnemyDetector", "AI": {"ref": "Robot", "component": "AIController"}}]}]},
      {"name": "Player", "tag": "Player", "position": [20, 0, 0],
       "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
       "children": [{"name": "Body", "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]}]},
      {"name": "Crate", "position": [3, 0, 0],
       "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"}]}
    ]})");
    auto* ai = tw->find("Robot")->getComponent<AIController>();
    auto* detector = tw->find("Robot/Sphere")->getComponent<game::EnemyDetector>();
    ASSERT_NE(detector->myCollider, nullptr);
    // Checked before any step: the detector has already copied DetectRange into its collider when
    // loading ends.
    EXPECT_EQ(detector->myCollider->radius, 6.f);
    // The crate at x = 3 lies inside the 6 m sphere, so these steps deliver its report, and the
    // detector answers by ignoring that pair of colliders.
    tw.step(3);
    auto* physics = tw->service<engine::physics::PhysicsWorld>();
    EXPECT_TRUE(physics->isIgnoringCollision(*detector->myCollider,
                                             *tw->find("Crate")->getComponent<engine::physics::Collider>()))
        << "a collider of another root is ignored from its first report";
    EXPECT_FALSE(ai->isEnemyDetected);

    tw->find("Player")->transform().setPosition({5.f, 0.f, 0.f});
    tw.step(2);
    EXPECT_TRUE(ai->isEnemyDetected);
    EXPECT_EQ(ai->Player.get(), tw->find("Player")) << "the root, not the child collider's object";
    EXPECT_EQ(ai->state, game::AIController::State::Engaged) << "engaged";
    // Out of the sphere again; this raises leftCollider through the detector, where the other
    // tests call ExitCollider themselves.
    tw->find("Player")->transform().setPosition({20.f, 0.f, 0.f});
    tw.step(2);
    EXPECT_EQ(countLines(tw.log(), "FPS exit"), 1);
    EXPECT_TRUE(ai->leftCollider);

    ai->Kill_Enemy();
    EXPECT_FALSE(detector->myCollider->enabled()) << "death switches the sphere off";
}

}  // namespace
