// The loading screen's bar and held activation, the loading panel and cut-scene timing.

#include <gtest/gtest.h>

#include "game/progression/CutSceneManager.h"
#include "game/progression/Loading.h"
#include "game/progression/loadingPanel.h"
#include "platform/core/SceneObject.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

/// Seconds until the loading screen gives way to its target scene (or -1 within `limit`).
double secondsUntilSwitch(float fillSpeed, double limit) {
    TestWorld t{TestWorld::Options::game()};
    t.loadJson(
        nlohmann::json{{"objects",
                        {{{"name", "Loader"},
                          {"components", {{{"type", "Loading"}, {"sceneName", "Loading"}, {"fillSpeed", fillSpeed}}}}},
                         {{"name", "Panel"}, {"components", {{{"type", "loadingPanel"}}}}}}}},
        "LoadingTest");
    // Set after the load so that the panel has something to undo: left at 0.25, a fill speed of
    // 0.1 would need 1 / 0.1 / 0.25 = 40 real seconds, well past the 12 s limit.
    t->time().timeScale = 0.25f;
    for (double s = 0; s < limit; s += TestWorld::kFrame) {
        t.step();
        // The loaded JSON goes by the name LoadingTest, so a different active scene means the
        // switch has happened.
        if (t->activeScene().name != "LoadingTest") return t->time().realtimeSinceStartup;
    }
    // A switch that does not come in time gives -1, which fails the callers' lower bounds.
    return -1;
}

TEST(LoadingTest, TheBarHoldsTheLoadedSceneUntilItIsFull) {
    // The loading panel sets the time scale back to 1, so the bar fills in game time at fillSpeed.
    const double slow = secondsUntilSwitch(0.1f, 12.0);
    // A full bar is 1, so 1 / 0.1 = 10 s, with a tenth of a second allowed either way.
    EXPECT_GT(slow, 9.9);
    EXPECT_LT(slow, 10.1);
    const double fast = secondsUntilSwitch(0.5f, 4.0);
    EXPECT_GT(fast, 1.98);
    EXPECT_LT(fast, 2.1);
}

TEST(LoadingTest, TheLoadingPanelRemovesItselfAfterSevenSeconds) {
    TestWorld t;
    auto* panel = t.make("Panel");
    panel->addComponent<game::loadingPanel>();
    // 6.9 s and then 7.1 s in total bracket the seven seconds. The panel is looked up by name
    // because the pointer may dangle once the object is gone.
    t.advance(6.9);
    EXPECT_NE(t->find("Panel"), nullptr);
    t.advance(0.2);
    EXPECT_EQ(t->find("Panel"), nullptr);
}

class CutSceneTest : public ::testing::Test {
protected:
    TestWorld t;

    // Started and Done begin inactive and are switched on by OnStart and OnComplete, so their
    // active state records which event has fired. Call this before started() or done(), which use
    // the looked-up objects without a null check.
    game::CutSceneManager* cutScene(bool timeBased, float seconds, bool completeOnDisable) {
        t.loadJson(
            nlohmann::json{{"objects",
                            {{{"name", "Started"}, {"active", false}},
                             {{"name", "Done"}, {"active", false}},
                             {{"name", "Cut"},
                              {"components",
                               {{{"type", "CutSceneManager"},
                                 {"timeBased", timeBased},
                                 {"time", seconds},
                                 {"completeOnDisable", completeOnDisable},
                                 {"OnStart", {{{"target", "Started"}, {"method", "setActive"}, {"arg", true}}}},
                                 {"OnComplete", {{{"target", "Done"}, {"method", "setActive"}, {"arg", true}}}}}}}}}}});
        return t->find("Cut")->getComponent<game::CutSceneManager>();
    }
    bool started() { return t->findByPath("Started")->activeSelf(); }
    bool done() { return t->findByPath("Done")->activeSelf(); }
};

TEST_F(CutSceneTest, WithoutATimerOnlyTheStartRunsUntilCompleteIsCalled) {
    auto* c = cutScene(false, 1.f, false);
    t.advance(3.0);
    EXPECT_TRUE(started());
    EXPECT_FALSE(done());
    // The argument is a delay in seconds: nothing yet at 0.4 s, done by 0.6 s.
    c->Complete(0.5f);
    t.advance(0.4);
    EXPECT_FALSE(done());
    t.advance(0.2);
    EXPECT_TRUE(done());
}

TEST_F(CutSceneTest, TimersCountRealSecondsWhileTheGameIsPaused) {
    cutScene(true, 2.f, true);
    // At this scale 2.1 real seconds are about 0.002 game seconds, so a timer on game time would
    // not come near its 2 s.
    t->time().timeScale = 0.00099f;
    t.advance(1.9);
    EXPECT_TRUE(t->findByPath("Cut")->activeSelf());
    t.advance(0.2);
    EXPECT_FALSE(t->findByPath("Cut")->activeSelf()) << "deactivated after 2 real seconds";
    EXPECT_TRUE(done()) << "completing on disable";
}

TEST_F(CutSceneTest, CompletingOnDisableFiresWhenTheObjectIsDeactivatedByAnyone) {
    cutScene(false, 0.f, true);
    t.step(2);
    EXPECT_FALSE(done());
    // No step follows, so OnComplete has to run inside setActive() itself.
    t->findByPath("Cut")->setActive(false);
    EXPECT_TRUE(done());
}

}  // namespace
