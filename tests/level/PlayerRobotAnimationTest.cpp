// The robot form in the game scene moves its modelled parts with what it does: the animator's states
// follow the controller's walk, run, strikes, jump, hurt and death, and a strike's fist is out while
// the strike hits.

#include <gtest/gtest.h>

#include "level/LevelFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipSet.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/packages/character/CharacterController.h"

namespace level_test {
namespace {

using engine::anim::Animator;
using engine::character::CharacterController;

class PlayerRobotAnimationTest : public LevelTest {
protected:
    PlayerRobotAnimationTest() {
        tw->prefs().setInt(game::keys::kCurrentLevel, 1);
        tw->loadSceneNow("MainScene");
        tw.step(2);
        robot = &object("PlayerRobot");
        cc = robot->getComponent<CharacterController>();
        animator = robot->getComponent<Animator>();
        in = tw->service<engine::input::Input>();
    }
    /// How far ahead of the body's centre, along its facing, a point of a part is.
    float ahead(const std::string& part, const engine::Vec3& point) {
        const engine::Vec3 d =
            object("PlayerRobot/" + part).transform().transformPoint(point) - robot->transform().position();
        return glm::dot(d, robot->transform().forward());
    }

    engine::SceneObject* robot = nullptr;
    CharacterController* cc = nullptr;
    Animator* animator = nullptr;
    engine::input::Input* in = nullptr;
};

TEST_F(PlayerRobotAnimationTest, TheAnimatorPlaysWhatTheBodyDoes) {
    ASSERT_NE(cc, nullptr);
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    in->setVirtualAxis("test", "Vertical", 1.f);
    tw.step(3);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    const engine::Quat stride = object("PlayerRobot/Pose/LeftLeg").transform().localRotation();
    tw.step(10);
    EXPECT_GT(engine::angle(stride, object("PlayerRobot/Pose/LeftLeg").transform().localRotation()), 5.f)
        << "the legs swing while it walks";
    in->setVirtualKey("test", "Run", true);
    tw.step(2);
    EXPECT_EQ(animator->currentStateName(), "Run");
    in->setVirtualKey("test", "Run", false);
    in->setVirtualAxis("test", "Vertical", 0.f);
    tw.step(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    // Each strike, the jump, a blow and the death, each once the last has played out.
    struct Case {
        const char* state;
        void (*act)(CharacterController&);
    };
    const Case cases[] = {
        {"PunchRight", [](CharacterController& c) { c.punch(); }},
        {"PunchLeft", [](CharacterController& c) { c.punch(); }},
        {"Kick", [](CharacterController& c) { c.kick(); }},
        {"Jump", [](CharacterController& c) { c.jump(); }},
        {"Hurt", [](CharacterController& c) { c.takeDamage(1.f); }},
        {"Death", [](CharacterController& c) { c.takeDamage(c.currentHealth); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.act(*cc);
        tw.step(1);
        EXPECT_EQ(animator->currentStateName(), c.state);
        tw.advance(1.0);
    }
    EXPECT_EQ(animator->currentStateName(), "Death") << "the fallen body stays down";
}

TEST_F(PlayerRobotAnimationTest, ABurstOfBlowsPlaysOneFlinchNotATwitchPerBlow) {
    ASSERT_NE(cc, nullptr);
    cc->takeDamage(1.f);
    tw.step(1);
    ASSERT_EQ(animator->currentStateName(), "Hurt");
    for (int bullet = 0; bullet < 5; ++bullet) {  // one every 0.05 s
        tw.advance(0.05);
        cc->takeDamage(1.f);
    }
    tw.step(1);
    EXPECT_EQ(animator->currentStateName(), "Hurt");
    EXPECT_GT(animator->normalizedTime(), 0.5f) << "the flinch plays on instead of starting over with each blow";
}

TEST_F(PlayerRobotAnimationTest, TheFistAndTheFootAreOutWhileTheStrikeHitsAndTheBlowSoundsThen) {
    ASSERT_NE(cc, nullptr);
    // The fists hang 0.35 m below the elbows, the foot 0.38 m below the knee.
    const std::string fists[] = {"Pose/Torso/RightArm/RightForearm", "Pose/Torso/LeftArm/LeftForearm",
                                 "Pose/RightLeg/RightShin"};
    const engine::Vec3 tips[] = {{0, -0.35f, 0}, {0, -0.35f, 0}, {0, -0.38f, 0}};
    auto* audio = tw->service<engine::audio::Audio>();
    for (int strike = 0; strike < 3; ++strike) {
        SCOPED_TRACE(fists[strike]);
        const float atRest = ahead(fists[strike], tips[strike]);
        const int voices = audio->activeVoices();
        if (strike < 2) cc->punch();
        else cc->kick();
        tw.step(1);
        EXPECT_EQ(audio->activeVoices(), voices) << "the blow sounds when it lands, not as it starts";
        // The strike hits what comes into reach from its start for strikeActive seconds; the limb is
        // out for the second half of that time.
        tw.advance(cc->strikeActive * 0.75);
        EXPECT_GT(ahead(fists[strike], tips[strike]) - atRest, 0.5f);
        EXPECT_EQ(audio->activeVoices(), voices + 1);
        tw.advance(cc->strikeCooldown);
    }
    EXPECT_FALSE(tw.log().containsSubstring("no sfx found"));
}

}  // namespace
}  // namespace level_test
