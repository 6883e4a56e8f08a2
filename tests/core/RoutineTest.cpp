/*
 * Checks when coroutines resume, judged by the strings a small component adds to its steps list. A
 * started routine runs at once up to its first wait, and the rest runs as the test steps the
 * world, so the list shows how far it got and in which frame. The expected frame numbers rest on a
 * default step of a sixtieth of a second. The last test leaves routines aside and counts fixed
 * physics steps.
 */
#include <gtest/gtest.h>

#include "core/Recorder.h"
#include "platform/core/Routine.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

class Sequencer : public engine::Component {
public:
    std::vector<std::string> steps;
    double waitFor = 1.0;

    engine::Routine waitScaled() {
        steps.push_back("start");
        co_await engine::waitSeconds(waitFor);
        steps.push_back("after-wait@" + std::to_string(world().time().frameCount));
    }
    engine::Routine waitReal() {
        co_await engine::waitRealSeconds(waitFor);
        steps.push_back("real-done");
    }
    engine::Routine frames() {
        steps.push_back("f" + std::to_string(world().time().frameCount));
        co_await engine::nextFrame();
        steps.push_back("f" + std::to_string(world().time().frameCount));
        co_await engine::endOfFrame();
        steps.push_back("eof" + std::to_string(world().time().frameCount));
    }
    engine::Routine child() {
        steps.push_back("child-in");
        co_await engine::nextFrame();
        steps.push_back("child-out");
    }
    engine::Routine parent() {
        co_await child();
        steps.push_back("parent-after-child");
    }
    bool gate = false;
    engine::Routine gated() {
        // The lambda captures this and reads gate afresh at each check, so a test can open the
        // gate between frames.
        co_await engine::waitUntil([this] { return gate; });
        steps.push_back("gate-open");
    }
    engine::Routine forever() {
        for (;;) {
            co_await engine::nextFrame();
            steps.push_back("tick");
        }
    }
    engine::Routine stopsItself() {
        steps.push_back("before");
        // This does not cut off the running body: control returns here, and the routine ends at
        // the co_await below, so the last entry is not added.
        stopAllRoutines();
        co_await engine::nextFrame();
        steps.push_back("never");
    }
    void Ping() { steps.push_back("ping@" + std::to_string(world().time().frameCount)); }
    static void describe(engine::Describe<Sequencer>& d) { d.method("Ping", &Sequencer::Ping); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registry().component<Sequencer>("Sequencer");
        s = tw.makeWith<Sequencer>("S");
    }
    TestWorld tw;
    Sequencer* s = nullptr;
};

TEST_F(RoutineTest, ScaledWaitOfOneSecondEndsAfterSixtyFramesAtScaleOne) {
    s->startRoutine(s->waitScaled());
    EXPECT_EQ(s->steps, std::vector<std::string>{"start"});
    // 59 steps of 1/60 s fall short of one second; the 60th completes it, which is why the entry
    // carries frame 60.
    tw.step(59);
    EXPECT_EQ(s->steps.size(), 1u);
    tw.step(1);
    ASSERT_EQ(s->steps.size(), 2u);
    EXPECT_EQ(s->steps[1], "after-wait@60");
}

TEST_F(RoutineTest, TimeScaleOfPauseNearlyStopsScaledWaitsButNotRealOnes) {
    tw->time().timeScale = 0.00099f;
    s->startRoutine(s->waitScaled());
    s->startRoutine(s->waitReal());
    // Ten real seconds outlast the real wait of 1 s but add only 10 * 0.00099 = 0.0099 s of scaled
    // time. Back at scale 1, one more second brings the scaled total to about 1.0099 s and ends
    // the other wait.
    tw.advance(10.0);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"start", "real-done"}));
    EXPECT_NEAR(tw->time().time, 10.0 * 0.00099, 1e-4);
    tw->time().timeScale = 1.f;
    tw.advance(1.0);
    EXPECT_EQ(s->steps.size(), 3u);
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameResumeAtTheirPointsInTheFrame) {
    tw.step();  // frame 1
    s->startRoutine(s->frames());
    // One step yields both later entries: nextFrame resumes during frame 2, and endOfFrame at the
    // end of that same frame.
    tw.step();
    EXPECT_EQ(s->steps, (std::vector<std::string>{"f1", "f2", "eof2"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToCompletionFirst) {
    s->startRoutine(s->parent());
    EXPECT_EQ(s->steps, std::vector<std::string>{"child-in"});
    // The parent goes on in the same step in which its child finishes, with no extra frame between
    // them.
    tw.step();
    EXPECT_EQ(s->steps, (std::vector<std::string>{"child-in", "child-out", "parent-after-child"}));
    EXPECT_EQ(tw->routineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    s->startRoutine(s->gated());
    tw.step(3);
    EXPECT_TRUE(s->steps.empty());
    s->gate = true;
    tw.step();
    EXPECT_EQ(s->steps, std::vector<std::string>{"gate-open"});
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndComponentDisableDoesNot) {
    s->startRoutine(s->forever());
    tw.step(2);
    // Two ticks before this and two while disabled make 4. Deactivating the object then ends the
    // routine for good, so reactivation brings no further ticks.
    s->setEnabled(false);
    tw.step(2);
    EXPECT_EQ(s->steps.size(), 4u);
    s->setEnabled(true);
    s->object().setActive(false);
    s->object().setActive(true);
    tw.step(2);
    EXPECT_EQ(s->steps.size(), 4u);
    EXPECT_EQ(tw->routineCount(), 0u);
}

TEST_F(RoutineTest, RemovalStopsRoutines) {
    s->startRoutine(s->forever());
    tw->remove(s->object());
    // From here the test asks the world and no longer touches s, since its object has been
    // removed.
    tw.step(3);
    EXPECT_EQ(tw->routineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    s->startRoutine(s->stopsItself());
    tw.step(2);
    EXPECT_EQ(s->steps, std::vector<std::string>{"before"});
    EXPECT_EQ(tw->routineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    s->object().setActive(false);
    s->startRoutine(s->forever());
    EXPECT_TRUE(tw.log().containsSubstring("inactive"));
    EXPECT_EQ(tw->routineCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallsARegisteredMethodAfterScaledSeconds) {
    s->invoke("Ping", 0.5f);
    EXPECT_TRUE(s->isInvoking("Ping"));
    tw.step(29);
    EXPECT_TRUE(s->steps.empty());
    tw.step(1);
    EXPECT_EQ(s->steps, std::vector<std::string>{"ping@30"});
    s->invoke("Ping", 1.f);
    s->cancelInvoke("Ping");
    tw.advance(2.0);
    EXPECT_EQ(s->steps.size(), 1u);
    // The unknown name is logged by the call itself, before any further step.
    s->invoke("Nope", 0.f);
    EXPECT_TRUE(tw.log().containsSubstring("Nope"));
}

TEST(TimeTest, LongFramesAreCappedAndPhysicsStepsAreFixed) {
    struct Counter : engine::Component {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    TestWorld tw;
    auto* c = tw.makeWith<Counter>("C");
    tw.step(1, 5.0f);  // a stall: capped to a third of a second
    EXPECT_NEAR(tw->time().deltaTime, 1.0 / 3.0, 1e-5);
    EXPECT_EQ(c->steps, 16);  // 0.333 / 0.02
    c->steps = 0;
    // A frame of 1/60 s is shorter than a physics step of 0.02 s, so time has to accumulate across
    // frames. The 0.0133 s left from the stall plus 1 s gives 1.0133 / 0.02 = 50.67, hence 50
    // whole steps.
    tw.step(60);
    EXPECT_EQ(c->steps, 50);
}

}  // namespace
