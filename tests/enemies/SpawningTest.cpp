// Activators, spawners, trigger areas and the lifetime helpers.

#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/AIController.h"
#include "game/enemies/ActiveEnemyAfterTime.h"
#include "game/enemies/Destroy.h"
#include "game/enemies/DisableGameObject.h"
#include "game/enemies/EnemySpawn.h"
#include "game/enemies/MoveTowards.h"
#include "game/enemies/NPC_Enabler.h"
#include "game/enemies/Spawner.h"
#include "game/enemies/TriggerEventHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {

using enemies_test::countTagged;
using engine::SceneObject;
using engine::Vec3;
using game::ActiveEnemyAfterTime;
using testing_support::TestWorld;

// Shares one world and the list of enemies, kept in the same order as the activator's own list, so
// index 0, 1 and 2 mean A, B and C in both.
class Activator : public ::testing::Test {
protected:
    /// Three prepared, inactive enemies A, B, C and an activator listing them.
    ActiveEnemyAfterTime* activator(bool random, float interval) {
        for (const char* name : {"A", "B", "C"}) {
            SceneObject* e = tw.make(name);
            e->setActive(false);
            enemies.push_back(e);
        }
        auto* a = tw.makeWith<ActiveEnemyAfterTime>("Activator");
        // The fields are filled in after the component exists but before the world steps, so its
        // first update already sees the mode, the interval and the whole list.
        a->RandomEnemy = random;
        a->Activetime = interval;
        for (SceneObject* e : enemies) a->Enemy.emplace_back(e);
        return a;
    }
    /// Seconds (to the frame) at which each enemy became active; -1 for never.
    std::vector<double> activationTimes(double seconds) {
        // The -1 also serves as the "not seen yet" mark: a time is written only while the entry is
        // negative, so the first activation stays recorded. An enemy that was active beforehand
        // gets the time of the first step.
        std::vector<double> at(enemies.size(), -1.0);
        // The variable t only limits the loop; the recorded times come from the world's own clock.
        for (double t = 0; t < seconds; t += TestWorld::kFrame) {
            tw.step();
            for (std::size_t i = 0; i < enemies.size(); ++i) {
                if (at[i] < 0 && enemies[i]->activeSelf()) at[i] = tw->time().time;
            }
        }
        return at;
    }

    TestWorld tw;
    std::vector<SceneObject*> enemies;
};

TEST_F(Activator, InListOrderOneEveryIntervalThenItStops) {
    ActiveEnemyAfterTime* a = activator(false, 10.f);
    // Three intervals of 10 s end a little after 30 s, so 35 s are enough for the last enemy and
    // for the stop.
    const std::vector<double> at = activationTimes(35.0);
    const double expected[] = {10.0, 20.0, 30.0};
    // Each interval starts counting in the frame after the last attempt, so it runs a frame long.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(at[i], expected[i], 0.1) << enemies[i]->name();
    EXPECT_TRUE(a->StopEnemies);
    EXPECT_EQ(a->i, 3);
}

// A turn is spent whether or not it switches anything on: A is already active and takes the first
// second, the empty entry takes the second, and C gets the third. Skipping ahead to a usable entry
// would bring C on at 1 s.
TEST_F(Activator, AMissingOrActiveEntryUsesUpItsTurnInOrder) {
    ActiveEnemyAfterTime* a = activator(false, 1.f);
    enemies[0]->setActive(true);
    // Clears only the activator's reference; the object B itself stays in the world and in
    // enemies.
    a->Enemy[1].reset();
    const std::vector<double> at = activationTimes(3.5);
    EXPECT_NEAR(at[2], 3.0, 0.1) << "C still waits for the third interval";
    EXPECT_TRUE(a->StopEnemies);
}

TEST_F(Activator, ARandomDrawOfAnActiveEnemyWastesThatInterval) {
    ActiveEnemyAfterTime* a = activator(true, 1.f);
    enemies[0]->setActive(true);
    enemies[1]->setActive(true);
    // Only C is left to switch on; every interval in which the draw lands on A or B is lost.
    int attempts = 0;
    // The limit of 200 ends the test if C is not drawn. Since an interval runs slightly longer
    // than its second, attempts counts seconds waited and only roughly the draws made.
    while (!enemies[2]->activeSelf() && attempts < 200) {
        tw.advance(1.0);
        ++attempts;
        if (!enemies[2]->activeSelf()) {
            EXPECT_EQ(a->i, 0) << "a wasted draw counts nothing";
        }
    }
    ASSERT_TRUE(enemies[2]->activeSelf());
    // Rests on the seeded random sequence: one draw in three would hit C, so C could also come
    // first. Using random numbers earlier in the world can change this result.
    EXPECT_GT(attempts, 1) << "with this seed at least one draw landed on an active enemy";
    EXPECT_EQ(a->i, 1);
    // The counter i rises with real activations only. C brings it to 1, while the list has 3
    // entries, so the stop condition is not met and the activator goes on drawing.
    EXPECT_FALSE(a->StopEnemies) << "it stops only after as many activations as the list has entries";
    tw.advance(20.0);
    EXPECT_FALSE(a->StopEnemies) << "A and B were already active, so the count never reaches three";
}

// An empty list does not stop the activator when it is created but when its first interval ends:
// it still runs at 0.45 s and has stopped by 0.55 s, with an interval of 0.5. The random mode has
// no entry to draw from and must end the same way.
TEST_F(Activator, AnEmptyListStopsAtTheFirstAttemptInBothModes) {
    for (bool random : {false, true}) {
        auto* a = tw.makeWith<ActiveEnemyAfterTime>(random ? "Random" : "InOrder");
        a->RandomEnemy = random;
        a->Activetime = 0.5f;
        tw.advance(0.45);
        EXPECT_FALSE(a->StopEnemies);
        tw.advance(0.1);
        EXPECT_TRUE(a->StopEnemies) << (random ? "random" : "in order");
    }
}

// A negative interval means no activation at all, not one in every frame. The activator does not
// count as finished either, so StopEnemies stays false.
TEST_F(Activator, ANegativeIntervalNeverActivates) {
    ActiveEnemyAfterTime* a = activator(false, -1.f);
    tw.advance(3.0);
    for (SceneObject* e : enemies) EXPECT_FALSE(e->activeSelf());
    EXPECT_FALSE(a->StopEnemies);
}

TEST(SpawnerTest, SpawnOnStartGivesOneAtOnceAndTheNextAFrequencyLater) {
    TestWorld tw(enemies_test::fixtureWorld());
    struct Case {
        bool spawnOnStart;
        int afterFirstFrame;
        int afterOneInterval;
    };
    // The start option adds one crate in the first frame and leaves the rhythm as it is: after one
    // interval of 2 s there are 2 crates with it and 1 without.
    const Case cases[] = {{true, 1, 2}, {false, 0, 1}};
    for (const Case& c : cases) {
        auto* s = tw.makeWith<game::Spawner>("Spawner");
        s->prefabToSpawn = tw->templateObject("templates/TestCrate");
        s->spawnOnStart = c.spawnOnStart;
        s->spawnFrequency = 2.f;
        s->moveAmount = 0.f;
        s->turnAmount = 0.f;
        tw.step();
        EXPECT_EQ(countTagged(tw.world(), "Crate"), c.afterFirstFrame);
        // The first frame and 1.9 s stay below the interval of 2 s, so the number is unchanged;
        // the next 0.2 s pass it once.
        tw.advance(1.9);
        EXPECT_EQ(countTagged(tw.world(), "Crate"), c.afterFirstFrame);
        tw.advance(0.2);
        EXPECT_EQ(countTagged(tw.world(), "Crate"), c.afterOneInterval);
        // Both cases share one world, so the crates and the spawner must go before the next case
        // counts from zero. The step after the removal lets it take effect.
        for (SceneObject* o : tw->findAllWithTag("Crate")) tw->remove(*o);
        tw->remove(s->object());
        tw.step();
    }
}

TEST(SpawnerTest, ItStepsAndTurnsPerFrameAndCreatesUprightAtItsPosition) {
    TestWorld tw(enemies_test::fixtureWorld());
    auto* s = tw.makeWith<game::Spawner>("Spawner");
    s->prefabToSpawn = tw->templateObject("templates/TestCrate");
    // Long enough that no timed spawn falls into this test; the crate counted at the end comes
    // from the direct call to Spawn().
    s->spawnFrequency = 1000.f;
    s->moveAmount = 1.f;
    s->turnAmount = 90.f;
    tw.step(4);  // forward, turn right, four times: back where it started
    EXPECT_LT(glm::length(s->transform().position()), 1e-4f);
    // Shows that each frame moves first and turns afterwards. After four turns of 90 degrees it
    // faces +Z again, so the fifth move leads to z = 1; turning first would have sent it sideways
    // and left z at 0.
    tw.step(1);
    EXPECT_NEAR(s->transform().position().z, 1.f, 1e-4f);
    s->Spawn();
    SceneObject* crate = tw->findWithTag("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->transform().position(), s->transform().position());
    // By now the spawner has made its fifth turn and is rotated by 90 degrees, yet the crate has
    // no rotation: the position is taken over, the heading is not.
    EXPECT_NEAR(engine::angle(crate->transform().rotation(), engine::kIdentity), 0.f, 1e-3f);
    s->prefabToSpawn.reset();
    s->Spawn();
    EXPECT_EQ(countTagged(tw.world(), "Crate"), 1) << "without a template nothing is created";
}

// Unlike Spawner, this component hands on its rotation too: the crate must stand at (3, 0, 4) and
// be turned by 90 degrees about Y. No call is needed, loading the scene and one step suffice.
TEST(EnemySpawnTest, CreatesOneAtItsPoseWhenCreated) {
    TestWorld tw(enemies_test::fixtureWorld());
    tw.loadJson(R"({"objects": [{"name": "Spawn", "position": [3, 0, 4], "rotation": [0, 90, 0],
                    "components": [{"type": "EnemySpawn", "prefabToSpawn": {"asset": "templates/TestCrate"}}]}]})");
    tw.step();
    SceneObject* crate = tw->findWithTag("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(countTagged(tw.world(), "Crate"), 1);
    EXPECT_EQ(crate->transform().position(), Vec3(3.f, 0.f, 4.f));
    EXPECT_NEAR(crate->transform().eulerAngles().y, 90.f, 1e-3f);
}

class TriggerArea : public ::testing::Test {
protected:
    // The area reaches 2 m from the origin on each axis, and both bodies start 10 m away. Each
    // event switches on a flag object that nothing switches off, so a flag keeps showing that its
    // event came, even after the body has left.
    TriggerArea() {
        tw.loadJson(R"({"objects": [
          {"name": "Area", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
            {"type": "TriggerEventHandler",
             "Enter": [{"target": "Flags/Entered", "method": "setActive", "arg": true}],
             "Exit": [{"target": "Flags/Left", "method": "setActive", "arg": true}],
             "Stay": [{"target": "Flags/Stayed", "method": "setActive", "arg": true}]}]},
          {"name": "Flags", "children": [
            {"name": "Entered", "active": false}, {"name": "Left", "active": false}, {"name": "Stayed", "active": false}]},
          {"name": "Player", "tag": "Player", "position": [10, 0, 0],
           "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
           "children": [{"name": "Shield", "tag": "Untagged",
                         "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]},
          {"name": "Walker", "tag": "Player", "position": [-10, 0, 0],
           "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                          {"type": "BoxCollider", "size": [1, 1, 1]}]}
        ]})");
        tw.step();
    }
    // Looked up by path because the flags start inactive and still have to be found.
    bool flag(const char* name) { return tw->findByPath(std::string("Flags/") + name)->activeSelf(); }

    TestWorld tw{TestWorld::Options::game()};
};

TEST_F(TriggerArea, ItComparesTheCollidersOwnObjectNotItsRoot) {
    // The player's only collider sits on a child tagged otherwise: it does not count.
    tw->find("Player")->transform().setPosition({0.f, 0.f, 0.f});
    // The visit lasts long enough for enter and stay, and the move back would give an exit, so all
    // three events had their chance before the flags are checked.
    tw.advance(0.2);
    tw->find("Player")->transform().setPosition({10.f, 0.f, 0.f});
    tw.advance(0.2);
    EXPECT_FALSE(flag("Entered"));
    EXPECT_FALSE(flag("Stayed"));
    EXPECT_FALSE(flag("Left"));

    // This body carries its collider on the tagged object itself, which is the only difference
    // that matters here, and the same area now reacts.
    tw->find("Walker")->transform().setPosition({0.f, 0.f, 0.f});
    tw.advance(0.2);
    EXPECT_TRUE(flag("Entered"));
    EXPECT_TRUE(flag("Stayed"));
    EXPECT_FALSE(flag("Left"));
    tw->find("Walker")->transform().setPosition({-10.f, 0.f, 0.f});
    tw.advance(0.2);
    EXPECT_TRUE(flag("Left"));
}

TEST(LifetimeHelpers, DestroyRemovesAfterItsLifetime) {
    TestWorld tw;
    // No lifetime is set, so this checks the default: the object is there after 1.9 s and gone
    // after 2.1 s. The component goes with it, which is why the checks look up the name and leave
    // the pointer alone.
    auto* d = tw.makeWith<game::Destroy>("Debris");
    (void)d;
    tw.advance(1.9);
    EXPECT_NE(tw->find("Debris"), nullptr);
    tw.advance(0.2);
    EXPECT_EQ(tw->find("Debris"), nullptr);
}

TEST(LifetimeHelpers, DisableGameObjectSwitchesOffAWaitAfterEveryActivation) {
    TestWorld tw;
    SceneObject* o = tw.make("Flash");
    // Switched off before the component is added, so the first activation happens with wait
    // already set to 1.
    o->setActive(false);
    o->addComponent<game::DisableGameObject>()->wait = 1.f;
    o->setActive(true);
    // The second round proves that the wait starts anew: the object is on for 0.9 s after being
    // switched on again, although far more than a second has passed since the first activation.
    for (int round = 0; round < 2; ++round) {
        tw.advance(0.9);
        EXPECT_TRUE(o->activeSelf()) << "round " << round;
        tw.advance(0.2);
        EXPECT_FALSE(o->activeSelf()) << "round " << round;
        tw.advance(2.0);
        EXPECT_FALSE(o->activeSelf());
        o->setActive(true);
    }
}

TEST(LifetimeHelpers, MoveTowardsWalksUntilItMeetsAnEnemyThenIdlesForGood) {
    TestWorld tw{TestWorld::Options::game()};
    tw.loadJson(R"({"objects": [
      {"name": "Goal", "position": [20, 0, 0]},
      {"name": "Walker", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]},
        {"type": "MoveTowards", "target": {"ref": "Goal"}, "speed": 2}]},
      {"name": "Robot", "tag": "Enemy", "position": [5, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]}
    ]})");
    auto* walker = tw->find("Walker")->getComponent<game::MoveTowards>();
    tw.advance(1.0);
    EXPECT_NEAR(walker->transform().position().x, 2.f, 0.1f);
    EXPECT_FALSE(walker->Trig);
    // Both boxes are 1 m wide, so they touch when the walker's centre is at 4: its front is then
    // at 4.5, as is the robot's near side. At speed 2 that happens after 2 s, and the test looks
    // after 3.
    tw.advance(2.0);
    EXPECT_TRUE(walker->Trig) << "it met the robot at x = 4";
    const float stopped = walker->transform().position().x;
    EXPECT_LT(stopped, 4.2f);
    // Takes the obstacle away while the goal at x = 20 is still ahead. The exact comparison below
    // holds only if Trig is a lasting state and not a test for current contact.
    tw->find("Robot")->transform().setPosition({50.f, 0.f, 0.f});
    tw.advance(2.0);
    EXPECT_EQ(walker->transform().position().x, stopped) << "it never walks again";
}

}  // namespace

namespace {

TEST(ProximitySwitch, TheEnemyRunsAndIsDrawnOnlyWhileThePlayerIsNear) {
    TestWorld tw{TestWorld::Options::game()};
    tw.loadJson(R"({"objects": [
      {"name": "Robot", "tag": "Enemy", "position": [0, 0, 0], "components": [
        {"type": "AIController", "StayIdle": true, "enabled": false}],
       "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "primitive": "Cube"}]},
                    {"name": "Head", "components": [{"type": "MeshRenderer", "primitive": "Sphere"}]}]},
      {"name": "Switch", "components": [
        {"type": "SphereCollider", "isTrigger": true},
        {"type": "NPC_Enabler", "AI": {"ref": "Robot", "component": "AIController"}, "HideRadius": 10}]},
      {"name": "Player", "tag": "Player", "position": [30, 0, 0],
       "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
       "children": [{"name": "Body", "components": [{"type": "BoxCollider"}]}]},
      {"name": "Crate", "position": [5, 0, 0],
       "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"}]}
    ]})");
    auto* ai = tw->find("Robot")->getComponent<game::AIController>();
    auto* enabler = tw->find("Switch")->getComponent<game::NPC_Enabler>();
    // True only if both children are drawn, since the switch has to reach every renderer below the
    // robot and not just the first.
    auto drawn = [&] {
        return tw->find("Robot/Body")->getComponent<engine::render::MeshRenderer>()->enabled() &&
               tw->find("Robot/Head")->getComponent<engine::render::MeshRenderer>()->enabled();
    };
    // HideRadius has replaced the collider's own radius by the time loading ends, before any step.
    EXPECT_EQ(enabler->myCollider->radius, 10.f);
    // The crate at x = 5 is inside the 10 m sphere and does get reported. It leaves the enemy off,
    // and the pair is ignored from then on, as in the detection sphere.
    tw.step(3);
    EXPECT_FALSE(ai->enabled()) << "the crate does not switch it on";
    EXPECT_TRUE(tw->service<engine::physics::PhysicsWorld>()->isIgnoringCollision(
        *enabler->myCollider, *tw->find("Crate")->getComponent<engine::physics::Collider>()));
    EXPECT_TRUE(drawn()) << "outside every sphere it keeps the state its scene gave it";

    // At 8 m the player is inside the sphere. Its collider sits on an untagged child, so the
    // player has to be recognised through the root object.
    tw->find("Player")->transform().setPosition({8.f, 0.f, 0.f});
    tw.step(2);
    EXPECT_TRUE(ai->enabled());
    EXPECT_TRUE(drawn());
    // Leaving is what hides the robot. Before the first visit it was drawn with its controller
    // off, so being away and having left are different states.
    tw->find("Player")->transform().setPosition({30.f, 0.f, 0.f});
    tw.step(2);
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(drawn()) << "hidden while the player is away";
    // A second visit shows that the switch works repeatedly and that hiding can be undone.
    tw->find("Player")->transform().setPosition({0.f, 0.f, 0.f});
    tw.step(2);
    EXPECT_TRUE(ai->enabled());
    EXPECT_TRUE(drawn());
}

}  // namespace
