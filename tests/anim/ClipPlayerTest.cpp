/*
 * Checks the player that runs clips by name without a controller: starting, looping, holding the
 * last pose and refusing unknown names. makeWalker builds an object on the robot's clip set and
 * points the inherited arm and recorder at it, so armPitch and the recorded calls work as they do
 * for the robot. The inherited animator stays null here.
 */
#include <gtest/gtest.h>

#include "platform/anim/ClipSet.h"
#include "tests/anim/AnimTestSupport.h"

namespace {

class ClipPlayers : public animtest::AnimWorld {
protected:
    engine::anim::ClipPlayer* makeWalker(const std::string& playOnEnable = {}) {
        engine::SceneObject* o = tw.world().createObject("Walker");
        o->setActive(false);
        arm = tw.world().createObject("Arm", o);
        recorder = o->addComponent<animtest::EventRecorder>();
        auto* player = o->addComponent<engine::anim::ClipPlayer>();
        player->clips = tw->assets().load<engine::anim::ClipSet>("anim/RobotClips");
        // Must be set before the object is activated, since enabling the player is what starts
        // this clip.
        player->playOnEnable = playOnEnable;
        o->setActive(true);
        return player;
    }
};

TEST_F(ClipPlayers, PlayingTheSameClipEveryFrameKeepsItGoing) {
    auto* player = makeWalker();
    // 18 frames make 0.3 s, and 0.3 / 0.4 of 40 degrees is 30. If play restarted a running clip,
    // the time would stay near a single frame.
    for (int i = 0; i < 18; ++i) {
        EXPECT_TRUE(player->play("walk"));
        tw.step();
    }
    EXPECT_TRUE(player->isPlaying("walk"));
    EXPECT_NEAR(player->clipTime(), 0.3f - 0.f, 0.02f) << "18 frames of 1/60 s, not restarted";
    EXPECT_NEAR(armPitch(), 30.f, 1.f);
    // Reaches about 1.3 s, past the events at 0.2, 0.6 and 1.0 but short of the one at 1.4.
    tw.advance(1.0);
    EXPECT_TRUE(player->isPlaying("walk")) << "it loops";
    EXPECT_EQ(recorder->calls.size(), 3u) << "events at 0.2 s of each 0.4 s pass";

    EXPECT_TRUE(player->play("idle"));
    tw.step();
    EXPECT_EQ(player->currentClip(), "idle");
    EXPECT_NEAR(armPitch(), 0.f, 0.01f);
}

TEST_F(ClipPlayers, PlaysItsStartingClipWhenEnabled) {
    auto* player = makeWalker("walk");
    EXPECT_TRUE(player->isPlaying("walk"));
    tw.advance(0.25);
    EXPECT_GT(armPitch(), 20.f);
}

TEST_F(ClipPlayers, WithoutLoopTheClipHoldsItsLastPoseAndStops) {
    auto* player = makeWalker();
    player->loop = false;
    player->play("attack");
    // Runs half a second beyond the clip's end.
    tw.advance(1.5);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentClip(), "attack");
    EXPECT_NEAR(armPitch(), 90.f, 0.01f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"OnAttack 0", "Say done"}));
}

TEST_F(ClipPlayers, UnknownClipIsRefusedAndLoggedOnce) {
    auto* player = makeWalker();
    tw.log().clear();
    EXPECT_FALSE(player->play("run"));
    EXPECT_FALSE(player->play("run"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(tw.log().lines(),
              (std::vector<std::string>{
                  "ClipPlayer on 'Walker': " + testing_support::fixture("anim/anim/RobotClips.json").string() +
                  " has no clip 'run'"}));
    tw.step(3);
}

}  // namespace
