// Projectile attacks: the launcher's template writes, spawn points, reload gauges on touch buttons,
// the power attack, the attack keys, and the projectile's homing, lifetime and cluster bombs.

#include <memory>

#include <gtest/gtest.h>

#include "game/player/AimAssist.h"
#include "game/player/MyAttackScript.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectileController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/packages/character/Damage.h"
#include "platform/packages/touch/KeyTrigger.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using game::AimAssist;
using game::Projectile;
using game::ProjectileController;
using game::ProjectileType;
using testing_support::TestWorld;

// Gives the tests below a world that loads small fixture templates instead of the shipped ones, so
// their numbers do not depend on the designers' settings. The fixture builds a form with an
// AimAssist and a ProjectileController, and slot() and gaugeButton() add launch slots and touch
// buttons to it. Shoot(i) then reads the target from the aim component, writes it into the slot's
// template and launches copies, while the slot's gauge holds further shots back. The later tests
// leave the launcher out and instantiate templates directly to watch homing, lifetime and impact.
TestWorld::Options fixtureWorld() {
    TestWorld::Options o = TestWorld::Options::game();
    o.assetsDir = testing_support::fixture("player/assets");
    return o;
}

// gtest builds a new fixture for each test, so every test starts with its own world and an empty
// slot list. The raw pointers refer to objects that live in tw and must not be used after it is
// gone.
class ProjectileTest : public ::testing::Test {
protected:
    ProjectileTest() {
        // With this size the canvas centre is at pixel (640, 360), which the test with a finger on
        // a button relies on.
        engine::Screen::setSize(1280, 720);
        input = tw->service<engine::input::Input>();
        form = tw.make("Robot");
        form->setTag("Player");
        aim = form->addComponent<AimAssist>();
        launcher = form->addComponent<ProjectileController>();
        canvas = tw.make("Controls");
        canvas->addComponent<engine::ui::Canvas>();
    }

    SceneObject* rocketTemplate() { return tw->templateObject("templates/TestRocket"); }
    SceneObject* spawnPoint(const std::string& name, Vec3 local) {
        SceneObject* p = tw.make(name, form);
        // The point is a child of the form, so the position is relative to it and the point moves
        // along with it.
        p->transform().setLocalPosition(local);
        return p;
    }
    /// A touch button producing `key` at canvas offset `x` from the centre, with a filled gauge inside.
    engine::ui::Image* gaugeButton(const std::string& name, const std::string& key, float x) {
        SceneObject* b = tw.make(name, canvas);
        auto* rect = b->addComponent<engine::ui::RectTransform>();
        rect->anchoredPosition = {x, 0.f};
        rect->sizeDelta = {100.f, 100.f};
        b->addComponent<engine::ui::Image>();
        b->addComponent<engine::touch::TouchButton>()->key = key;
        SceneObject* g = tw.make("Gauge", b);
        g->addComponent<engine::ui::RectTransform>();
        auto* gauge = g->addComponent<engine::ui::Image>();
        // The tests read the reload from fillAmount, so the gauge has to be a Filled image.
        gauge->imageType = engine::ui::ImageType::Filled;
        return gauge;
    }
    // The gauge sits inside its button, so the button is found by walking up from the gauge.
    static engine::touch::TouchButton* buttonOf(engine::ui::Image* gauge) {
        return gauge->object().getComponentInParent<engine::touch::TouchButton>();
    }
    int count(const char* tag) { return static_cast<int>(tw->findAllWithTag(tag).size()); }
    // Appends a slot, so the order of calls sets the index for Shoot(): the first call makes slot
    // 0. Without a gauge there is no reload to wait for, and useActive makes the slot switch its
    // prefab on instead of launching copies.
    void slot(SceneObject* prefab, std::vector<SceneObject*> points, engine::ui::Image* gauge = nullptr,
              float resetTime = 0.f, bool useActive = false) {
        game::ProjectileSlot p;
        p.prefab = prefab;
        for (SceneObject* s : points) p.spawnPoints.emplace_back(s);
        p.Fill_Image = gauge;
        p.resetTime = resetTime;
        p.useActive = useActive;
        launcher->projectiles.push_back(std::move(p));
    }

    TestWorld tw{fixtureWorld()};
    engine::input::Input* input = nullptr;
    SceneObject* form = nullptr;
    SceneObject* canvas = nullptr;
    AimAssist* aim = nullptr;
    ProjectileController* launcher = nullptr;
};

TEST_F(ProjectileTest, ShotsWriteTheTemplateForEveryLaterCopy) {
    SceneObject* enemy = tw.make("Enemy");
    enemy->setTag("Enemy");
    enemy->transform().setPosition({10.f, 0.f, 10.f});
    SceneObject* point = spawnPoint("Muzzle", {0.f, 1.f, 0.f});
    slot(rocketTemplate(), {point});
    tw.step();
    auto* settings = rocketTemplate()->getComponent<Projectile>();

    struct Case {
        const char* name;
        SceneObject* target;
        ProjectileType type;
        bool followSpecific;
    };
    // The order of the rows matters: the second has to undo the homing settings and the muzzle
    // rotation that the first left behind.
    const Case cases[] = {
        {"with a target: home on exactly that target", enemy, ProjectileType::Seeker, true},
        {"then without a target: straight flight again", nullptr, ProjectileType::Standard, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aim->target = c.target;
        // Shoot() changes the template itself, not just the launched copy, which is why the checks
        // below read settings from the template.
        launcher->Shoot(0);
        EXPECT_EQ(settings->projectileType, c.type);
        EXPECT_EQ(settings->FollowSpecific, c.followSpecific);
        EXPECT_EQ(rocketTemplate()->getComponent<engine::character::Damage>()->tags.at(0), "Enemy");
        const Vec3 aimed = point->transform().forward();
        if (c.target) {
            EXPECT_EQ(settings->SpecificTarget.get(), enemy);
            const Vec3 toEnemy = glm::normalize(enemy->transform().position() - point->transform().position());
            // A dot product above 0.9999 means the muzzle points within about 0.8 degrees of the
            // enemy.
            EXPECT_GT(glm::dot(aimed, toEnemy), 0.9999f);
        } else {
            // The previous row turned this muzzle towards the enemy, so identity here shows that a
            // shot without a target turns it back.
            EXPECT_EQ(point->transform().localRotation(), engine::kIdentity);
        }
        // A copy made later by anyone carries the setting.
        SceneObject* copy = tw->instantiate(*rocketTemplate(), {0.f, 50.f, 0.f}, engine::kIdentity);
        EXPECT_EQ(copy->getComponent<Projectile>()->projectileType, c.type);
    }
    EXPECT_TRUE(tw.log().contains("inShoot"));
}

TEST_F(ProjectileTest, TwoSpawnPointsLaunchTwoAndStartOneReload) {
    engine::ui::Image* gauge = gaugeButton("Fire", "K", 0.f);
    slot(rocketTemplate(), {spawnPoint("Left", {-1.f, 1.f, 0.f}), spawnPoint("Right", {1.f, 1.f, 0.f})}, gauge, 2.f);
    tw.step();
    launcher->Shoot(0);
    tw.step();
    EXPECT_EQ(count("Rocket"), 2);
    EXPECT_TRUE(launcher->Reset_Attack);
    EXPECT_FALSE(buttonOf(gauge)->pressBindingEnabled());
    // One frame of a 2 second reload fills about 0.008 of the gauge, well below the limit; a gauge
    // that was never emptied would fail.
    EXPECT_LT(gauge->fillAmount(), 0.05f);
}

TEST_F(ProjectileTest, AReloadIsReadyExactlyWhenItsGaugeReachesOne) {
    engine::ui::Image* gauge = gaugeButton("Fire", "K", 0.f);
    slot(rocketTemplate(), {spawnPoint("Muzzle", {0.f, 1.f, 0.f})}, gauge, 2.f);
    tw.step();
    launcher->Shoot(0);
    int frames = 0;
    // The 400 frame cap only stops a reload that never ends; 2 seconds take about 120 frames. The
    // check inside the loop shows that the button stays unbound in each frame before the gauge is
    // full.
    while (gauge->fillAmount() < 1.f && frames < 400) {
        EXPECT_FALSE(buttonOf(gauge)->pressBindingEnabled()) << "frame " << frames;
        tw.step();
        ++frames;
    }
    EXPECT_TRUE(buttonOf(gauge)->pressBindingEnabled());
    EXPECT_FALSE(launcher->Reset_Attack);
    EXPECT_NEAR(frames * TestWorld::kFrame, 2.f, 1.5f * TestWorld::kFrame);
}

TEST_F(ProjectileTest, APowerAttackRunsOneSecondAndIsRefusedWhileASlotReloads) {
    engine::ui::Image* fireGauge = gaugeButton("Fire", "K", -200.f);
    engine::ui::Image* beamGauge = gaugeButton("Beam", "B", 200.f);
    SceneObject* beam = tw.make("Beam", form);
    beam->setActive(false);
    slot(rocketTemplate(), {spawnPoint("Muzzle", {0.f, 1.f, 0.f})}, fireGauge, 2.f);
    // This slot has no spawn points: firing it activates the beam object, which starts out
    // inactive for that reason.
    slot(beam, {}, beamGauge, 1.5f, true);
    tw.step();

    launcher->Shoot(0);
    launcher->Shoot(1);
    tw.step();
    EXPECT_FALSE(beam->activeSelf()) << "refused while slot 0 reloads";

    // Longer than slot 0's 2 second reload, so Reset_Attack has cleared and the power attack is
    // allowed.
    tw.advance(2.2);
    ASSERT_FALSE(launcher->Reset_Attack);
    launcher->Shoot(1);
    EXPECT_TRUE(beam->activeSelf());
    EXPECT_FALSE(buttonOf(beamGauge)->pressBindingEnabled());
    // The two advances bracket the one second run: still on at 0.9 seconds, off at 1.1. The beam's
    // own reload of 1.5 seconds plays no part in when it goes off.
    tw.advance(0.9);
    EXPECT_TRUE(beam->activeSelf());
    tw.advance(0.2);
    EXPECT_FALSE(beam->activeSelf());
}

TEST_F(ProjectileTest, HoldingKFiresOncePerResetAtk) {
    // The slot has neither gauge nor reset time, so the launcher would accept a shot in every
    // frame; the 2 second spacing comes from the attack script.
    slot(rocketTemplate(), {spawnPoint("Muzzle", {0.f, 1.f, 0.f})});
    form->addComponent<game::MyAttackScript>();
    tw.step();
    input->setVirtualKey("test", "K", true);
    tw.advance(5.0);
    int shots = 0;
    for (const std::string& line : tw.log().lines()) shots += line == "inShoot" ? 1 : 0;
    EXPECT_EQ(shots, 3);  // at 0, 2 and 4 seconds
}

TEST_F(ProjectileTest, HoldingTheShipsHButtonFiresUntilTheReloadBlocksIt) {
    engine::ui::Image* gauge = gaugeButton("Guns", "H", 0.f);
    slot(rocketTemplate(), {spawnPoint("Muzzle0", {0.f, 1.f, 0.f})});
    // The ship's H fires slot 1, the one with the gauge. Slot 0 has no reload, so had H fired that
    // one, the count after 30 frames would not stay at 1.
    slot(rocketTemplate(), {spawnPoint("Muzzle1", {0.f, 1.f, 0.f})}, gauge, 1.f);
    form->addComponent<game::MyAttackScript>()->isShip = true;
    tw.step();
    input->scriptPointer(100, {640.f, 360.f}, true);  // a finger on the H button
    tw.step(30);
    EXPECT_EQ(count("Rocket"), 1);
    // With the 30 frames before it this makes about 1.6 seconds under the finger: shots at 0 and
    // 1, and the next not due until 2.
    tw.advance(1.1);  // reloaded under the finger: fires again
    EXPECT_EQ(count("Rocket"), 2);
}

TEST_F(ProjectileTest, HoldingTheShipsGunKeyLogsOnlyTheShotsFired) {
    // The button produces G, not H, so the H held below comes from the virtual key alone and not
    // through this button.
    engine::ui::Image* gauge = gaugeButton("Guns", "G", 0.f);
    slot(rocketTemplate(), {spawnPoint("Muzzle0", {0.f, 1.f, 0.f})});
    slot(rocketTemplate(), {spawnPoint("Muzzle1", {0.f, 1.f, 0.f})}, gauge, 1.f);
    form->addComponent<game::MyAttackScript>()->isShip = true;
    tw.step();
    tw.log().clear();
    input->setVirtualKey("keyboard-test", "H", true);  // held 150 frames, reloading most of them
    tw.advance(2.5);
    int logged = 0;
    for (const std::string& line : tw.log().lines()) logged += line == "inShoot" ? 1 : 0;
    EXPECT_EQ(count("Rocket"), 3) << "at 0, 1 and 2 seconds";
    // A refused call must not write "inShoot". If it did, the held key would log a line for almost
    // every one of the 150 frames.
    EXPECT_EQ(logged, count("Rocket"));
}

TEST_F(ProjectileTest, AKeyboardKeyWaitsForTheReloadAsItsTouchButtonDoes) {
    engine::ui::Image* gauge = gaugeButton("Missile", "M", 0.f);
    slot(rocketTemplate(), {spawnPoint("Muzzle", {0.f, 1.f, 0.f})}, gauge, 1.f);
    auto* trigger = form->addComponent<engine::touch::KeyTrigger>();
    trigger->key = "M";
    // The gate ties the key to the button: while the reload has the button's press binding off,
    // the trigger holds the key back too.
    trigger->gate = buttonOf(gauge);
    trigger->onPress.addListener([this] { launcher->Shoot(0); });
    tw.step();
    // Each tap takes two frames, one down and one up, so the next tap is a new press and not a
    // held key. Two taps last about 0.07 seconds, far inside the 1 second reload.
    const auto tap = [this] {
        input->setVirtualKey("keyboard-test", "M", true);
        tw.step();
        input->setVirtualKey("keyboard-test", "M", false);
        tw.step();
    };
    tap();
    tap();  // reloading: held back
    EXPECT_EQ(count("Rocket"), 1);
    tw.advance(1.1);
    tap();
    EXPECT_EQ(count("Rocket"), 2);
    // A call that passes the gate (a designer-bound button) is held back by the gauge as well.
    launcher->Shoot(0);
    // The tap just before has emptied the gauge again, so this direct call must add no third
    // rocket.
    tw.step();
    EXPECT_EQ(count("Rocket"), 2);
}

TEST_F(ProjectileTest, ASeekerFollowingASpecificTargetIgnoresEveryOtherCandidate) {
    SceneObject* ahead = tw.make("Ahead");
    ahead->setTag("Enemy");
    // The rocket starts out facing this decoy, while the chosen enemy lies about 72 degrees to the
    // side; only FollowSpecific makes it turn away from the easy target.
    ahead->transform().setPosition({0.f, 0.f, 30.f});
    SceneObject* chosen = tw.make("Chosen");
    chosen->setTag("Enemy");
    chosen->transform().setPosition({30.f, 0.f, 10.f});
    auto* settings = rocketTemplate()->getComponent<Projectile>();
    // The settings go on the template before the copy is made, because the copy takes its values
    // from the template when it is instantiated.
    settings->projectileType = ProjectileType::Seeker;
    settings->FollowSpecific = true;
    settings->SpecificTarget = chosen;
    settings->seekRate = 3.f;
    SceneObject* rocket = tw->instantiate(*rocketTemplate(), {0.f, 0.f, 0.f}, engine::kIdentity);
    tw.step(20);
    const Vec3 toChosen = glm::normalize(chosen->transform().position() - rocket->transform().position());
    // The dot product starts near 0.32 (10 divided by the distance of 31.6); above 0.8 the rocket
    // has turned to within about 37 degrees of its target in 20 frames.
    EXPECT_GT(glm::dot(rocket->transform().forward(), toChosen), 0.8f);

    // Its target removed, the next refresh falls back to every object tagged "Enemy".
    tw->remove(*chosen);
    tw.advance(1.2);
    auto* p = rocket->getComponent<Projectile>();
    EXPECT_FALSE(p->FollowSpecific);
    // The removed target must not stay in the refreshed list, so the decoy is its single entry.
    ASSERT_EQ(p->enemyList.size(), 1u);
    EXPECT_EQ(p->enemyList[0].get(), ahead);
}

TEST_F(ProjectileTest, AClusterBombOfSixSpawnsSeven) {
    tw->instantiate(*tw->templateObject("templates/TestCluster"), {0.f, 20.f, 0.f}, engine::kIdentity);
    // The test puts nothing below the bomb to hit, so the burst within this time comes from its
    // lifetime.
    tw.advance(0.6);
    EXPECT_EQ(count("Bomblet"), 7);
    EXPECT_EQ(count("Rocket"), 0);
}

TEST_F(ProjectileTest, AProjectileExplodesAtTheEndOfItsLifetimeUnattached) {
    SceneObject* rocket = tw->instantiate(*rocketTemplate(), {0.f, 100.f, 0.f}, engine::kIdentity);
    // The Ref turns false once the rocket is destroyed, whereas the raw pointer would be left
    // dangling and could not be tested.
    engine::Ref<SceneObject> alive = rocket;
    // The two advances bracket a lifetime of 30 seconds: alive without a blast at 29.9, gone at
    // 30.1.
    tw.advance(29.9);
    EXPECT_TRUE(alive);
    EXPECT_EQ(count("Blast"), 0);
    tw.advance(0.2);
    EXPECT_FALSE(alive);
    SceneObject* blast = tw->findWithTag("Blast");
    ASSERT_NE(blast, nullptr);
    // Nothing was hit, so the blast has no object to stick to and stays a root.
    EXPECT_EQ(blast->transform().parent(), nullptr);
}

TEST_F(ProjectileTest, AnImpactExplodesOnceAtTheContactStuckToWhatWasHit) {
    SceneObject* wall = tw.make("Wall");
    wall->transform().setPosition({0.f, 0.f, 5.f});
    wall->addComponent<engine::physics::BoxCollider>()->size = {4.f, 4.f, 1.f};
    tw->instantiate(*rocketTemplate(), {0.f, 0.f, 0.f}, engine::kIdentity);
    tw.advance(1.0);
    EXPECT_EQ(count("Rocket"), 0);
    ASSERT_EQ(count("Blast"), 1);
    SceneObject* blast = tw->findWithTag("Blast");
    EXPECT_EQ(blast->transform().parent(), &wall->transform());
    // The wall is 1 deep and centred at z = 5, so its near face is at 4.5, where the rocket coming
    // from the origin meets it.
    EXPECT_NEAR(blast->transform().position().z, 4.5f, 0.6f);
}

}  // namespace
