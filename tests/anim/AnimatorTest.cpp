/*
 * Drives an Animator through world frames and checks its state, the pose of the parts and the
 * events that reach the recorder. A test builds the robot, sets parameters or calls play, steps
 * the world and then looks. Transitions opened by a parameter are looked for after a step, whereas
 * play changes the state at once. Step sizes matter, because an event comes in the frame whose
 * clip time crosses it. The last test makes its own world, so that there is no animation service.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/anim/AnimTestSupport.h"

namespace {

using animtest::AnimWorld;

class Animators : public AnimWorld {};

TEST_F(Animators, TriggerFiresTheTransitionAndTheClipEventFiresOnceAtItsTime) {
    makeRobot();
    tw.step(3);
    ASSERT_TRUE(animator->isInState("Idle"));

    animator->setTrigger("Attack0");
    // Read before the step that makes the transition, so the time measured from here includes that
    // frame. The upper limit below therefore allows two frames beyond 0.5 s: one to enter the
    // state and one to cross the event.
    const double start = tw->time().time;
    tw.step();
    EXPECT_TRUE(animator->isInState("Attack"));
    EXPECT_FALSE(animator->isTriggerSet("Attack0")) << "the transition consumed its trigger";

    tw.advance(0.45);
    EXPECT_TRUE(recorder->calls.empty()) << "nothing before 0.5 s into the clip";
    tw.advance(0.1);
    ASSERT_EQ(recorder->calls, (std::vector<std::string>{"OnAttack 0"}));
    // The state began at the end of the frame the trigger was set in; the event comes in the frame
    // that crosses 0.5 s of clip time.
    const double clipTimeAtEvent = recorder->times[0] - start;
    EXPECT_GE(clipTimeAtEvent, 0.5);
    EXPECT_LE(clipTimeAtEvent, 0.5 + 2 * testing_support::TestWorld::kFrame);

    // Brings the clip to about 1.15 s, past the event at 0.9 and past its end at 1 s.
    tw.advance(0.6);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"OnAttack 0", "Say done"}));
    EXPECT_TRUE(animator->isInState("Idle")) << "exit time 1 returns to idle";
    tw.advance(2.0);
    EXPECT_EQ(recorder->calls.size(), 2u) << "a played clip's events do not come again";
}

TEST_F(Animators, EventFiresWhenAFrameSkipsOverItsTime) {
    makeRobot();
    tw.step();
    // Enters the state directly, so no frame is spent on a transition and the three steps end at
    // clip times 0.3, 0.6 and 0.9.
    animator->play("Attack");
    tw.step(1, 0.3f);
    EXPECT_TRUE(recorder->calls.empty());
    tw.step(1, 0.3f);  // clip time 0.3 -> 0.6 passes the event at 0.5
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"OnAttack 0"}));
    tw.step(1, 0.3f);  // 0.6 -> 0.9 passes the one at 0.9 (inclusive)
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"OnAttack 0", "Say done"}));
}

TEST_F(Animators, LoopingClipRepeatsItsEventEveryPass) {
    makeRobot();
    animator->setBool("Walk", true);
    tw.step();
    ASSERT_TRUE(animator->isInState("Walk"));
    // Cleared once Walk is running, so that the count covers only the 2 s that follow. The event
    // lies at 0.2 s of each pass, so the fifth comes at about 1.8 s, and a frame more or less does
    // not change the count.
    recorder->calls.clear();
    tw.advance(2.0);  // five passes of 0.4 s
    EXPECT_EQ(recorder->calls.size(), 5u);
    animator->setBool("Walk", false);
    tw.step();
    EXPECT_TRUE(animator->isInState("Idle"));
    EXPECT_FALSE(animator->getBool("Walk"));
    // This is the parameter named "Idle", not the state; the test never sets it, so true comes
    // from the controller.
    EXPECT_TRUE(animator->getBool("Idle")) << "defaults apply";
}

TEST_F(Animators, ClipsPoseThePartsBetweenKeys) {
    engine::SceneObject* robot = makeRobot();
    tw.step();
    animator->play("Attack");
    tw.step(1, 0.25f);
    EXPECT_NEAR(armPitch(), 22.5f, 0.5f) << "a quarter of the way from 0 to 90 degrees";
    EXPECT_NEAR(robot->transform().localScale().x, 1.25f, 0.01f) << "a track with an empty part moves the object";
    tw.step(1, 0.25f);
    EXPECT_NEAR(armPitch(), 45.f, 0.5f);

    // With Walk already on, the first step after play leaves Idle again. Walk begins at time 0 in
    // that frame, so the 0.1 s step after it gives 0.1 / 0.4 of 40 degrees, which is 10.
    animator->setBool("Walk", true);
    animator->play("Idle");
    tw.step();  // Idle -> Walk, which starts at its beginning
    EXPECT_NEAR(armPitch(), 0.f, 0.01f);
    tw.step(1, 0.1f);
    EXPECT_TRUE(animator->isInState("Walk"));
    EXPECT_NEAR(armPitch(), 10.f, 0.01f) << "walk: 0 to 40 degrees over 0.4 s";
}

TEST_F(Animators, ATransitionWithADurationEasesThePartsIntoTheNewPoseAndOneWithoutSnaps) {
    for (const char* controller : {"anim/EasedRobot", "anim/Robot"}) {
        SCOPED_TRACE(controller);
        const bool eased = std::string(controller) == "anim/EasedRobot";
        makeRobot(controller);
        tw.step();
        animator->play("Attack");
        // Stops short of the end of the 1 s clip, with the arm at about 0.95 * 90 = 85 degrees.
        // The loop below then goes frame by frame, so that it ends on the very frame that enters
        // Idle.
        tw.advance(0.95);
        const float before = armPitch();  // near the attack's 90 degrees
        while (!animator->isInState("Idle")) tw.step();
        EXPECT_NEAR(armPitch(), eased ? before : 0.f, 3.f) << "the first frame of the new state";
        tw.advance(0.1);
        EXPECT_NEAR(armPitch(), eased ? before / 2 : 0.f, 6.f) << "half way through the 0.2 s ease";
        // Together with the 0.1 s above this makes 0.22 s, just past the end of the ease.
        tw.advance(0.12);
        EXPECT_NEAR(armPitch(), 0.f, 0.5f) << "the new state's own pose once the ease is over";
        // Both robots live in the same world, so the first is switched off before makeRobot
        // replaces the pointers to it.
        animator->object().setActive(false);
        tw.step();
    }
}

TEST_F(Animators, AnyStateTransitionTakesPrecedenceAndNeedsNoSelfRestart) {
    makeRobot();
    animator->setBool("Walk", true);
    animator->setTrigger("Hit");
    tw.step();
    EXPECT_TRUE(animator->isInState("Hurt")) << "the any-state transition wins over Idle -> Walk";
    animator->setTrigger("Hit");
    tw.step();
    EXPECT_TRUE(animator->isInState("Hurt"));
    EXPECT_TRUE(animator->isTriggerSet("Hit")) << "no transition to itself, so the trigger waits";
    // If it stayed set, the waiting trigger would lead back into Hurt as soon as another state was
    // entered.
    animator->resetTrigger("Hit");
    // At speed 2 the clip is over after 0.25 s, which leaves at least three frames for the way
    // from Hurt through Idle to Walk.
    tw.advance(0.3);  // the hurt clip lasts 0.5 s at speed 2
    EXPECT_TRUE(animator->isInState("Walk")) << "back through Idle, where Walk was still on";
}

TEST_F(Animators, EnablingStartsOverInTheDefaultState) {
    engine::SceneObject* robot = makeRobot();
    animator->setBool("Walk", true);
    tw.step(2);
    ASSERT_TRUE(animator->isInState("Walk"));
    // No step lies between the two calls, so the reset has to come from the enabling itself.
    robot->setActive(false);
    robot->setActive(true);
    EXPECT_TRUE(animator->isInState("Idle"));
    EXPECT_FALSE(animator->getBool("Walk"));
    // Had Walk kept its value, this step would take the transition out of Idle.
    tw.step();
    EXPECT_TRUE(animator->isInState("Idle"));
}

TEST_F(Animators, UnknownNamesAtRunTimeAreLoggedOnceAndIgnored) {
    makeRobot();
    // The whole log is compared below, so lines from building the robot must not remain. The five
    // ignored calls give three lines because a repeat is silent, and getBool on the same unknown
    // name adds none.
    tw.log().clear();
    animator->setBool("Wlak", true);
    animator->setBool("Wlak", true);
    animator->setTrigger("Walk");
    animator->play("Fly");
    animator->play("Fly");
    EXPECT_FALSE(animator->getBool("Wlak"));
    tw.step();
    EXPECT_TRUE(animator->isInState("Idle"));
    const std::string file = testing_support::fixture("anim/anim/Robot.json").string();
    EXPECT_EQ(tw.log().lines(), (std::vector<std::string>{
                                    "Animator on 'Robot': " + file + " has no parameter 'Wlak'; setBool is ignored",
                                    "Animator on 'Robot': 'Walk' in " + file + " is a bool; setTrigger is ignored",
                                    "Animator on 'Robot': " + file + " has no state 'Fly'; play is ignored",
                                }));
}

TEST_F(Animators, MissingMethodsAndPartsAreReportedWhenCreated) {
    makeRobot("anim/MissingMethod");
    // Read before any step: the faults are reported while the robot is being built, not when an
    // event comes due.
    const auto lines = tw.log().lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "Animator on 'Robot': clip 'Only' animates 'NoSuchPart', which is not below 'Robot'; that "
              "track is skipped");
    EXPECT_EQ(lines[1],
              "Animator on 'Robot': no component of 'Robot' has the method 'Vanish' that clip 'Only' calls; "
              "register it in a component's describe() or remove the event");
    EXPECT_EQ(lines[2],
              "Animator on 'Robot': the event of clip 'Only' at 0.2 s passes text to 'OnAttack', which takes int");
    tw.advance(2.0);
    // The recorder does have OnAttack, but the event whose argument has the wrong type is not
    // delivered either.
    EXPECT_TRUE(recorder->calls.empty()) << "no receiver, no call, no crash";
}

TEST_F(Animators, DesignerBoundMethodsDriveTheAnimator) {
    makeRobot();
    // The method is looked up by its registered name, so this fails if the Animator no longer
    // registers it.
    EXPECT_TRUE(engine::registry().call(*animator, "setTrigger", engine::Arg(std::string("Attack0"))));
    tw.step();
    EXPECT_TRUE(animator->isInState("Attack"));
    EXPECT_TRUE(engine::registry().call(*animator, "play", engine::Arg(std::string("Walk"))));
    EXPECT_TRUE(animator->isInState("Walk"));
}

TEST(AnimatorWithoutService, SaysWhatIsMissing) {
    // Does not use AnimWorld, whose constructor would add the service.
    testing_support::TestWorld tw(animtest::fixtureAssets());
    engine::anim::registerAnim();
    auto* animator = tw.make("Robot")->addComponent<engine::anim::Animator>();
    EXPECT_TRUE(
        tw.log().contains("Animator on 'Robot' will not play: the world has no animation service (add "
                          "engine::anim::AnimationSystem)"));
    animator->setBool("Walk", true);
    EXPECT_TRUE(tw.log().containsSubstring("has no controller"));
    // There is nothing to check afterwards; the frames only have to pass without a service or a
    // controller.
    tw.step(3);
}

}  // namespace
