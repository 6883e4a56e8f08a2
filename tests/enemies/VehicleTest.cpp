// Enemy vehicles: volleys while the player is in the sphere, halting and resuming the patrol, the
// kinds and their counters, the blast, the wreck material, the bystander bonus and the sinking jet.

#include <gtest/gtest.h>

#include <string>

#include "game/enemies/EnemyShipAttack.h"
#include "game/enemies/ExplodeAndDestroy.h"
#include "game/level/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/packages/character/Health.h"
#include "platform/packages/patrol/Patrol.h"
#include "platform/packages/patrol/Rotator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {

using enemies_test::countTagged;
using engine::SceneObject;
using engine::Vec3;
using game::EnemyShipAttack;
using game::GameManager;
using testing_support::TestWorld;

// A floor, a two-point route, the level controller with an empty table (its counters set by the
// tests), the player with a health of 100, and one vehicle made from `vehicle`'s fields.
nlohmann::json vehicleScene(const nlohmann::json& shipFields, bool withShipAttack = true, float baseOffset = 0.f) {
    // The body starts kinematic, so a test that finds isKinematic false knows the blast released
    // it.
    nlohmann::json components = {{{"type", "NavAgent"}, {"acceleration", 40}, {"baseOffset", baseOffset}},
                                 {{"type", "Patrol"}, {"route", {{"ref", "Route"}}}, {"speed", 5}},
                                 {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                 {{"type", "BoxCollider"}, {"size", {2, 1, 4}}, {"center", {0, 0.5, 0}}},
                                 {{"type", "MeshRenderer"}, {"primitive", "Cube"}},
                                 {{"type", "ExplodeAndDestroy"},
                                  {"ExplossionEffect", {{"ref", "Vehicle/Blast"}}},
                                  {"Force", 4000},
                                  {"DestroyTime", 5},
                                  {"DestroyedMat", {{"asset", "materials/Wreck"}}}}};
    // Without this component the vehicle is a bystander: load then finds no EnemyShipAttack and
    // the tests set off ExplodeAndDestroy directly. shipFields has no effect in that case.
    if (withShipAttack) {
        // One attack with one spawn point, so a volley adds one object and shots() counts volleys.
        // The attackDelay of 1.0 is the figure behind the waits in the volley tests.
        nlohmann::json ship = {{"type", "EnemyShipAttack"},
                               {"Shooter", {{"ref", "Vehicle/Turret"}}},
                               {"TargetArrow", {{"ref", "Vehicle/Arrow"}}},
                               {"Attacks",
                                {{{"prefab", {{"asset", "templates/TestShot"}}},
                                  {"spawnPoints", {{{"ref", "Vehicle/Turret/Muzzle"}}}},
                                  {"attackDelay", 1.0}}}}};
        // Keys in shipFields are added to the defaults or replace them at the top level, so
        // passing Attacks would replace the whole list, not merge into it.
        ship.update(shipFields);
        components.push_back(ship);
    }
    // Arrow and Blast start inactive and the Rotator of Wreck disabled, so a test that finds them
    // on knows the vehicle's code did it. Turret and Wheel carry renderers, which with the root's
    // own make the three that the wreck material test expects; a further MeshRenderer here changes
    // that count.
    nlohmann::json children = nlohmann::json::parse(R"([
      {"name": "Turret", "position": [0, 1.5, 0], "components": [{"type": "MeshRenderer", "primitive": "Cylinder"}],
       "children": [{"name": "Muzzle", "position": [0, 0, 1.5]}]},
      {"name": "Wheel", "position": [1, 0, 1], "components": [{"type": "MeshRenderer", "primitive": "Sphere"}]},
      {"name": "Arrow", "active": false, "position": [0, 4, 0]},
      {"name": "Blast", "active": false, "position": [0, -0.5, -1]},
      {"name": "Wreck", "components": [{"type": "Rotator", "enabled": false}]},
      {"name": "Detector", "components": [{"type": "SphereCollider", "isTrigger": true}]}
    ])");
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [80, 1, 80],
       "components": [{"type": "BoxCollider", "navigationStatic": true}]},
      {"name": "Route", "components": [{"type": "WaypointRoute"}],
       "children": [{"name": "A", "position": [-20, 0, 0]}, {"name": "B", "position": [20, 0, 0]}]},
      {"name": "Level", "components": [{"type": "GameManager", "levels": []}]},
      {"name": "Player", "tag": "Player", "position": [0, 0, 15], "components": [{"type": "Health"}],
       "children": [{"name": "Body", "position": [0, 1, 0], "components": [{"type": "MeshRenderer"}]}]}
    ]})");
    nlohmann::json v = nlohmann::json::object();
    v["name"] = "Vehicle";
    v["tag"] = "Enemy";
    v["position"] = {-20, 0, 0};
    v["components"] = components;
    v["children"] = children;
    scene["objects"].push_back(v);
    return scene;
}

// A test may call load again in a loop: it looks the pointers up afresh, and those of the earlier
// vehicle must not be used after it. They also go stale once a destroyed vehicle is removed, which
// is why the removal checks ask tw->find again.
class Vehicles : public ::testing::Test {
protected:
    Vehicles() : tw(enemies_test::fixtureWorld()) {}

    // Loads the scene and runs one frame before the test takes over. ship ends up null when
    // withShipAttack is false, and the tests branch on that. baseOffset goes to the NavAgent and
    // sets the height at which the vehicle rides, 20 for the sinking jet.
    void load(const nlohmann::json& shipFields, bool withShipAttack = true, float baseOffset = 0.f) {
        tw.loadJson(vehicleScene(shipFields, withShipAttack, baseOffset));
        vehicle = tw->find("Vehicle");
        player = tw->find("Player");
        ship = vehicle->getComponent<EnemyShipAttack>();
        patrol = vehicle->getComponent<engine::patrol::Patrol>();
        tw.step();
        GameManager* gm = GameManager::ins.get();
        // Set after the step, so what the first frame does to the counters is overwritten. From 5,
        // a kill counted once reads 4 and one counted twice would read 3.
        gm->RoboTargetsLeft = gm->CarTargetsLeft = gm->TankTargetsLeft = gm->JetTargetsLeft = 5;
    }
    // Counts the shots present in the world, not those fired, so the totals hold as long as
    // earlier shots are still there.
    int shots() { return countTagged(tw.world(), "Shot"); }

    TestWorld tw;
    SceneObject* vehicle = nullptr;
    SceneObject* player = nullptr;
    EnemyShipAttack* ship = nullptr;
    engine::patrol::Patrol* patrol = nullptr;
};

TEST_F(Vehicles, TheFirstVolleyComesInTheFirstFrameAfterDetectionThenOneEveryDelay) {
    load({{"Vehicle", "Tank"}});
    tw.advance(1.0);
    // Calls the detection handler directly, so the test does not depend on the player entering the
    // Detector's sphere. The patrol halts inside the call, but the shot waits for the next frame.
    ship->PassTransform(player->transform());
    EXPECT_TRUE(patrol->interrupted) << "the patrol halts";
    EXPECT_EQ(shots(), 0);
    tw.step();
    EXPECT_EQ(shots(), 1);
    SceneObject* shot = tw->findWithTag("Shot");
    const Vec3 muzzle = tw->find("Vehicle/Turret/Muzzle")->transform().position();
    EXPECT_LT(glm::distance(shot->transform().position(), muzzle), 1e-3f);
    // With a delay of 1.0 the second volley is not yet due 0.95 after the first, is out at 1.05,
    // and the third is out at 2.05.
    tw.advance(0.95);
    EXPECT_EQ(shots(), 1);
    tw.advance(0.1);
    EXPECT_EQ(shots(), 2);
    tw.advance(1.0);
    EXPECT_EQ(shots(), 3);
    // Between volleys the tank's turret turns about the vertical only.
    const Vec3 e = tw->find("Vehicle/Turret")->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    EXPECT_NEAR(e.z, 0.f, 1e-3f);

    // Three seconds would hold about three more volleys, so an unchanged count shows that the fire
    // has stopped although the vehicle stays engaged.
    player->getComponent<engine::character::Health>()->changeHealth(0.f);
    tw.advance(3.0);
    EXPECT_EQ(shots(), 3) << "a dead player is not fired at";
    EXPECT_TRUE(ship->isEnemyDetected) << "it stays engaged until the player leaves";
}

TEST_F(Vehicles, LeavingBetweenVolleysResumesThePatrolAtOnceWhileTheWaitRunsOut) {
    load({{"Vehicle", "Car"}});
    tw.advance(1.0);
    ship->PassTransform(player->transform());
    tw.step();
    ASSERT_EQ(shots(), 1);
    const Vec3 held = vehicle->transform().position();
    // The player leaves 0.3 into a wait of 1.0, so about 0.7 is still to run. At 0.8 the attack is
    // still on, and at 1.1 the wait has ended.
    tw.advance(0.3);
    ship->ExitCollider(player->transform());
    EXPECT_FALSE(patrol->interrupted) << "the patrol is reset at once";
    EXPECT_TRUE(tw.log().contains("Left Collider"));
    EXPECT_TRUE(ship->isAttacking) << "the running wait is not cut short";
    EXPECT_GT(ship->attackCountdown, 0.f);
    tw.advance(0.5);
    EXPECT_GT(glm::distance(vehicle->transform().position(), held), 0.5f) << "it drives on";
    tw.advance(0.3);
    EXPECT_FALSE(ship->isAttacking) << "the wait ran out and cleared the attack";
    tw.advance(2.0);
    EXPECT_EQ(shots(), 1);
}

TEST_F(Vehicles, EachKindShowsItsMarkerAndLowersItsOwnCounterOnce) {
    struct Case {
        const char* kind;
        bool arrowShown;
        int robots, cars, tanks, jets;
    };
    const Case cases[] = {
        {"NPC", false, 5, 5, 5, 5},
        {"Car", true, 5, 4, 5, 5},
        {"Tank", true, 5, 5, 4, 5},
        {"Jet", true, 5, 5, 5, 4},
    };
    for (const Case& c : cases) {
        load({{"Vehicle", c.kind}});
        // Checked before any detection: the marker depends on the kind, not on the player being
        // seen.
        EXPECT_EQ(tw->findByPath("Vehicle/Arrow")->activeSelf(), c.arrowShown) << c.kind;
        ship->PassTransform(player->transform());
        tw.step();
        EXPECT_EQ(shots(), 1) << c.kind << " fights like the others";
        ship->KillEnemy();
        // The second call must change nothing: a Tank's counter reads 4 after both, where a
        // repeated count would give 3.
        ship->KillEnemy();
        GameManager* gm = GameManager::ins.get();
        EXPECT_EQ(gm->RoboTargetsLeft, c.robots) << c.kind;
        EXPECT_EQ(gm->CarTargetsLeft, c.cars) << c.kind;
        EXPECT_EQ(gm->TankTargetsLeft, c.tanks) << c.kind;
        EXPECT_EQ(gm->JetTargetsLeft, c.jets) << c.kind;
        EXPECT_FALSE(tw->findByPath("Vehicle/Arrow")->activeSelf()) << c.kind;
        EXPECT_FALSE(tw->find("Vehicle/Detector")->getComponent<engine::physics::SphereCollider>()->enabled());
        EXPECT_FALSE(patrol->enabled());
        EXPECT_TRUE(patrol->interrupted);
        EXPECT_TRUE(tw->find("Vehicle/Wreck")->getComponent<engine::patrol::Rotator>()->enabled()) << "the wreck spins";
        EXPECT_TRUE(tw->findByPath("Vehicle/Blast")->activeSelf());
        // Disabling the sphere does not stop a direct call, so PassTransform itself has to ignore
        // the player once the vehicle is destroyed.
        ship->PassTransform(player->transform());
        EXPECT_FALSE(ship->isEnemyDetected) << "a destroyed vehicle detects no one";
    }
}

TEST_F(Vehicles, TheBlastThrowsOnlyEnemyCarsAndBystandersAndOnlyBystandersPay) {
    struct Case {
        const char* kind;  // nullptr: a bystander without EnemyShipAttack
        bool thrown;
    };
    const Case cases[] = {{nullptr, true}, {"Car", true}, {"Tank", false}, {"Jet", false}, {"NPC", false}};
    for (const Case& c : cases) {
        const std::string name = c.kind ? c.kind : "bystander";
        load(c.kind ? nlohmann::json{{"Vehicle", c.kind}} : nlohmann::json::object(), c.kind != nullptr);
        // levelScore is static, so its value can carry over from the previous pass; the bonus is
        // therefore taken as a difference.
        const int scoreBefore = GameManager::levelScore;
        if (ship) {
            ship->KillEnemy();
        } else {
            vehicle->getComponent<game::ExplodeAndDestroy>()->ExplodeVehicle();
        }
        auto* body = vehicle->getComponent<engine::physics::Rigidbody>();
        // A kinematic body does not react to forces, so Force can lift the vehicle only once
        // isKinematic is cleared; the height check 0.2 seconds later confirms that it flew.
        EXPECT_EQ(!body->isKinematic, c.thrown) << name;
        tw.advance(0.2);
        EXPECT_EQ(vehicle->transform().position().y > 0.2f, c.thrown) << name;
        const int bonus = GameManager::levelScore - scoreBefore;
        if (c.kind) {
            EXPECT_EQ(bonus, 0) << name;
        } else {
            EXPECT_GE(bonus, 50);
            EXPECT_LE(bonus, 99);
        }
        // With the 0.2 above this makes 5.1 seconds, just past the DestroyTime of 5.
        tw.advance(4.9);
        EXPECT_EQ(tw->find("Vehicle"), nullptr) << name << ": removed DestroyTime after the blast";
    }
}

TEST_F(Vehicles, TheBystanderBonusStaysWithinFiftyToNinetyNine) {
    int lowest = 1000;
    int highest = -1;
    // The spread checks need many draws. If the bonus is drawn evenly from 50 to 99, ten of the 50
    // values lie below 60, and the chance that 40 passes miss them is 0.8 to the power 40, about
    // 0.00013; the same holds for the top ten, 90 to 99.
    for (int i = 0; i < 40; ++i) {
        load(nlohmann::json::object(), false);
        const int before = GameManager::levelScore;
        vehicle->getComponent<game::ExplodeAndDestroy>()->ExplodeVehicle();
        const int bonus = GameManager::levelScore - before;
        lowest = std::min(lowest, bonus);
        highest = std::max(highest, bonus);
    }
    EXPECT_GE(lowest, 50);
    EXPECT_LE(highest, 99);
    EXPECT_LT(lowest, 60) << "the whole range is used";
    EXPECT_GT(highest, 89);
}

TEST_F(Vehicles, EveryRendererGetsTheWreckMaterial) {
    load({{"Vehicle", "Tank"}});
    ship->KillEnemy();
    std::vector<engine::render::MeshRenderer*> renderers;
    vehicle->getComponentsInChildren(renderers);
    // An ASSERT, because with an empty list the loop below would pass without checking anything.
    // No frame runs after KillEnemy, so the materials must be swapped within the call.
    ASSERT_EQ(renderers.size(), 3u) << "its own, the turret's and the wheel's";
    for (auto* r : renderers) EXPECT_EQ(r->material()->name, "Wreck") << r->object().path();
}

TEST_F(Vehicles, ADestroyedJetSinksToTheGroundAndGoesTwoAndAHalfSecondsLater) {
    load({{"Vehicle", "Jet"}}, true, 20.f);
    auto* agent = vehicle->getComponent<engine::nav::NavAgent>();
    ASSERT_NEAR(vehicle->transform().position().y, 20.f, 0.3f);
    ship->KillEnemy();
    // The jet sinks about 10 units a second: from 20 it is at 10 after 1.0 second and down after
    // 2.0, so the check at 2.1 finds it on the ground.
    tw.advance(1.0);
    EXPECT_NEAR(agent->baseOffset, 10.f, 0.3f);
    tw.advance(1.1);
    EXPECT_LE(agent->baseOffset, 0.f);
    EXPECT_FALSE(tw->find("Vehicle/Wreck")->getComponent<engine::patrol::Rotator>()->enabled()) << "it stops spinning";
    EXPECT_NEAR(vehicle->transform().position().y, 0.f, 0.5f);
    // Landing at about 2.0 plus 2.5 gives removal at about 4.5: at 4.4 the jet is still there, at
    // 4.7 it is gone. That is before the DestroyTime of 5, so here the landing sets the moment.
    tw.advance(2.3);
    EXPECT_NE(tw->find("Vehicle"), nullptr);
    tw.advance(0.3);
    EXPECT_EQ(tw->find("Vehicle"), nullptr);
}

}  // namespace
