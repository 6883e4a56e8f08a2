// Enemies entering and leaving the active form's aim-assistance list, in the shipped game scene.

#include <algorithm>

#include <gtest/gtest.h>

#include "game/level/GameManager.h"
#include "game/player/AimAssist.h"
#include "game/player/TargetScript.h"
#include "platform/core/SceneObject.h"
#include "platform/packages/character/Health.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using game::AimAssist;
using game::GameManager;
using game::TargetScript;
using testing_support::TestWorld;

// Loads the shipped scene and checks which enemies the active form's AimAssist holds in
// screenTargets and which one it picks as target. A test places an enemy by angle and range from
// the camera, steps the world so that its TargetScript can judge the position, then reads the
// list. The constructor switches the level's practice target off, so the counts cover what a test
// adds. The plain pointers lead into the world `tw`, which is built before the constructor body
// runs.
class TargetScriptTest : public ::testing::Test {
protected:
    TargetScriptTest() {
        tw->loadSceneNow("MainScene");
        tw.step(5);
        gm = GameManager::ins.get();
        robot = gm->Players[0].player.get();
        aim = robot->getComponent<AimAssist>();
        cam = engine::render::Camera::main();
        // The level's practice target stays out of these counts.
        if (SceneObject* dummy = tw->find("TargetDummy")) dummy->setActive(false);
    }
    // Tag and position are set before the component is added, because TargetScript looks for the
    // player while it is being added: the last test reads that log line without a step in between.
    TargetScript* enemy(const std::string& name, Vec3 at) {
        SceneObject* e = tw.make(name);
        e->setTag("Enemy");
        e->transform().setPosition(at);
        return e->addComponent<TargetScript>();
    }
    /// A point `degrees` to the right of the camera's line of sight, `range` units from the camera.
    Vec3 offAxis(float degrees, float range) const {
        const engine::Transform& t = cam->transform();
        // The yaw is applied in the camera's own frame and the camera's rotation after it, so
        // offAxis(26.9f, 15.f) lies 26.9 degrees off the line of sight even when the camera is
        // tilted.
        const Vec3 dir = engine::euler(0.f, degrees, 0.f) * engine::vec3::forward;
        return t.position() + t.rotation() * dir * range;
    }
    bool listed(const TargetScript* t) const {
        return std::any_of(aim->screenTargets.begin(), aim->screenTargets.end(),
                           [&](const auto& r) { return r.get() == &t->object(); });
    }

    TestWorld tw{TestWorld::Options::game()};
    GameManager* gm = nullptr;
    SceneObject* robot = nullptr;
    AimAssist* aim = nullptr;
    engine::render::Camera* cam = nullptr;
};

TEST_F(TargetScriptTest, TheConeAndTheRangeDecideWhoIsListed) {
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(aim, nullptr);
    const Vec3 body = robot->transform().position();
    struct Case {
        const char* name;
        Vec3 at;
        bool expected;
    };
    // Each pair brackets one limit. The cone cases stand 15 units away, well inside the range, and
    // show that 26.9 degrees is in and 27.1 is out; the range cases are measured from the form's
    // body, where 99 counts and 100 no longer does.
    const Case cases[] = {
        {"26.9 degrees off the line of sight", offAxis(26.9f, 15.f), true},
        {"27.1 degrees off the line of sight", offAxis(27.1f, 15.f), false},
        {"99 units ahead of the form", body + Vec3{0.f, 0.f, 99.f}, true},
        {"100 units ahead of the form", body + Vec3{0.f, 0.f, 100.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetScript* t = enemy("Probe", c.at);
        tw.step(2);
        EXPECT_TRUE(t->UsesAim);
        EXPECT_EQ(listed(t), c.expected) << "angle " << t->angle << " dist " << t->dist;
        EXPECT_EQ(t->isInRange, c.expected);
        if (c.expected) {
            // Moved out of the cone: removed again.
            t->transform().setPosition(offAxis(40.f, 15.f));
            tw.step(2);
            EXPECT_FALSE(listed(t));
        }
        tw->remove(t->object());
        tw.step();
    }
}

TEST_F(TargetScriptTest, EveryEnemyKindIsATargetUntilItDies) {
    for (const char* kind : {"EnemyRobot", "EnemyCar", "EnemyTank", "EnemyJet"}) {
        SCOPED_TRACE(kind);
        SceneObject* tpl = tw->templateObject(std::string("templates/") + kind);
        ASSERT_NE(tpl, nullptr);
        SceneObject* e = tw->instantiate(*tpl, offAxis(0.f, 25.f), engine::kIdentity);
        tw.step(3);
        const auto* t = e->getComponentInChildren<TargetScript>(true);
        ASSERT_NE(t, nullptr) << "it carries a target marker";
        EXPECT_TRUE(listed(t));
        EXPECT_EQ(aim->target.get(), e);
        // Destroyed, it leaves the list at once, also while its wreck stays a few seconds.
        e->getComponent<engine::character::Health>()->takeDamage(100000.f);
        // The marker is still read after the death, so these checks rely on the wreck outliving
        // both steps.
        tw.step(2);
        EXPECT_FALSE(listed(t));
        EXPECT_NE(aim->target.get(), e);
        tw->remove(*e);
        tw.step();
    }
}

TEST_F(TargetScriptTest, ThePracticeDummyIsATargetOnlyInItsPracticeArea) {
    SceneObject* dummy = tw->findByPath("TargetDummy");
    ASSERT_NE(dummy, nullptr);
    dummy->setActive(true);
    const auto* t = dummy->getComponent<TargetScript>();
    struct Case {
        const char* name;
        float range;  // from the camera, straight ahead
        bool expected;
    };
    // Both points are straight ahead and nearer than the 100 units at which an enemy drops out, so
    // cone and range would list the dummy in both. That it is left out at 71 comes from a rule the
    // ordinary probe beside it does not share.
    const Case cases[] = {
        {"a few units ahead of the form", 12.f, true},
        {"71 units away, within the aim's range", 71.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dummy->transform().setPosition(offAxis(0.f, c.range));
        tw.step(2);
        EXPECT_EQ(listed(t), c.expected) << "dist " << t->dist;
        // An enemy at the same place is listed either way.
        TargetScript* probe = enemy("Probe", offAxis(1.f, c.range));
        tw.step(2);
        EXPECT_TRUE(listed(probe));
        tw->remove(probe->object());
        tw.step();
    }
}

TEST_F(TargetScriptTest, ALeavingEnemyClearsTheChosenTarget) {
    // A is 5 degrees off the line of sight and B 8 at the same range, so A is the one expected to
    // be chosen.
    TargetScript* a = enemy("A", offAxis(-5.f, 20.f));
    TargetScript* b = enemy("B", offAxis(8.f, 20.f));
    tw.step(3);
    ASSERT_EQ(aim->screenTargets.size(), 2u);
    ASSERT_EQ(aim->target.get(), &a->object());
    b->setEnabled(false);  // not the chosen one, and still the choice is cleared
    EXPECT_FALSE(aim->target);
    EXPECT_EQ(aim->screenTargets.size(), 1u);
    // Disabling B took effect without a step; choosing again takes the next frame, which finds A
    // still listed.
    tw.step();
    EXPECT_EQ(aim->target.get(), &a->object());
}

TEST_F(TargetScriptTest, AnEnemyThatFoundAFormWithoutAimAssistanceStaysPassive) {
    // From here on `aim` points at a removed component, so this test must not use it or listed();
    // it reads the second form's AimAssist through the GameManager instead.
    robot->removeComponent(*aim);
    tw.step();
    tw.log().clear();
    TargetScript* t = enemy("Passive", offAxis(0.f, 20.f));
    EXPECT_TRUE(tw.log().contains("Getting New player"));
    EXPECT_FALSE(t->UsesAim);
    gm->ActivePlayer(1);  // a form with aim assistance
    tw.step(3);
    // UsesAim is settled by the lookup and not revisited when the form changes, so the enemy stays
    // out of the new form's list until it is enabled again.
    EXPECT_FALSE(t->UsesAim);
    EXPECT_FALSE(tw.log().contains("Finding player"));
    EXPECT_TRUE(gm->Players[1].player->getComponent<AimAssist>()->screenTargets.empty());

    t->setEnabled(false);
    t->setEnabled(true);  // enabled again: looks up the new form
    tw.step(2);
    EXPECT_TRUE(t->UsesAim);
}

}  // namespace
