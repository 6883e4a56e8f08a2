// The menu manager's menu actions on the main menu's own manager: pause and resume through the time
// scale, restart, the rating prompt, rewarded-video payouts, leaving for the level selection.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/AdsSequence.h"
#include "game/level/GameManager.h"
#include "game/menus/UIManager.h"
#include "platform/core/SceneObject.h"
#include "support/TestWorld.h"

namespace {

using game::UIManager;
using testing_support::TestWorld;

// Calls the menu manager's actions on a loaded main menu and checks what they leave behind: time
// scale, panel visibility, active scene, log lines and raised events. SetUp makes sure the manager
// exists, then has five static events append their names to one list. The tests compare that list
// whole, so an extra or misordered event fails as well. The events do not belong to a world, so
// TearDown has to undo the subscriptions.
class MenuActionsTest : public ::testing::Test {
protected:
    TestWorld t{TestWorld::Options::game()};
    std::vector<std::string> raised;
    // Its address is the key that ties the subscriptions made in SetUp to their removal in
    // TearDown; the value is not used.
    int token = 0;

    void SetUp() override {
        t->loadSceneNow("MainMenu");
        t.step(2);
        ASSERT_TRUE(UIManager::ins);
        UIManager::pause.subscribe(&token, [this] { raised.push_back("pause"); });
        UIManager::resume.subscribe(&token, [this] { raised.push_back("resume"); });
        UIManager::coin2x.subscribe(&token, [this] { raised.push_back("coin2x"); });
        UIManager::skipLevel.subscribe(&token, [this] { raised.push_back("skipLevel"); });
        UIManager::watchVideoCoin.subscribe(&token, [this] { raised.push_back("watchVideoCoin"); });
    }
    void TearDown() override {
        // The listeners capture this fixture and the events are static, so one left behind would
        // push into a destroyed list when a later test raises it.
        UIManager::pause.unsubscribe(&token);
        UIManager::resume.unsubscribe(&token);
        UIManager::coin2x.unsubscribe(&token);
        UIManager::skipLevel.unsubscribe(&token);
        UIManager::watchVideoCoin.unsubscribe(&token);
        // This flag is static as well: the rating test sets it, and without the reset a later test
        // would start in the middle of a level success.
        game::GameManager::levelUpInProgress = false;
    }
    UIManager& ui() { return *UIManager::ins; }
    // Reaches panels that are switched off too, which the checks for hidden panels rely on.
    engine::SceneObject* panel(const std::string& name) {
        return t->findByPath("UIManager/Canvas/RootGameplay/" + name);
    }
};

TEST_F(MenuActionsTest, PauseLetsGameTimeCreepAndResumeRestoresIt) {
    ui().Pause();
    EXPECT_FLOAT_EQ(t->time().timeScale, 0.00099f);
    EXPECT_TRUE(panel("PausePnl")->activeSelf()) << "EventGamePause shows the pause panel";
    const double before = t->time().time;
    t.advance(2.0);
    EXPECT_GT(t->time().time, before) << "game time still advances";
    // 2.0 s at a scale of 0.00099 make 0.00198 s of game time. The tolerance of 0.001 still
    // rejects a clock that stands still.
    EXPECT_NEAR(t->time().time - before, 2.0 * 0.00099, 1e-3);
    ui().Resume();
    EXPECT_FLOAT_EQ(t->time().timeScale, 1.f);
    EXPECT_FALSE(panel("PausePnl")->activeSelf());
    EXPECT_EQ(raised, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(MenuActionsTest, RestartWhilePausedReloadsTheSceneAndLeavesTheTimeScale) {
    t->loadSceneNow("PhysicsDemo");
    t.step();
    ASSERT_FALSE(t->roots().empty());
    // The Ref reads as empty once its object is destroyed, so it can tell a reload from a scene
    // left in place; the scene name is the same either way.
    const engine::Ref<engine::SceneObject> old(t->roots().back());
    ui().Pause();
    ui().Restart();
    t.step();
    EXPECT_EQ(t->activeScene().name, "PhysicsDemo");
    EXPECT_FALSE(old) << "a fresh copy of the scene";
    EXPECT_FLOAT_EQ(t->time().timeScale, 0.00099f);
}

TEST_F(MenuActionsTest, ClosingTheRatingPromptShowsTheSuccessPanelOnlyDuringALevelSuccess) {
    panel("RatingPnl")->setActive(true);
    ui().CloseNativeRate();
    EXPECT_FALSE(panel("SuccessPnl")->activeSelf());
    EXPECT_TRUE(panel("RatingPnl")->activeSelf());
    // With the flag down the call left both panels as they were; with it up the same call swaps
    // them.
    game::GameManager::levelUpInProgress = true;
    ui().CloseNativeRate();
    EXPECT_TRUE(panel("SuccessPnl")->activeSelf());
    EXPECT_FALSE(panel("RatingPnl")->activeSelf());
}

TEST_F(MenuActionsTest, ACompletedRewardedVideoPaysTheLastRequestedReward) {
    struct Case {
        game::WatchVideoType type;
        const char* line;
        const char* event;
    };
    engine::SceneObject* btn2x = panel("SuccessPnl/Btn2xCoins");
    for (const Case& c : {Case{game::WatchVideoType::Coins, "Coin", "watchVideoCoin"},
                          Case{game::WatchVideoType::SkipLevel, "SkipLevel", "skipLevel"},
                          Case{game::WatchVideoType::Coin2X, "Coin2X", "coin2x"}}) {
        raised.clear();
        t.log().clear();
        // Put on before each payout, so the check below can tell that Coin2X hides the button and
        // the other two rewards leave it alone.
        btn2x->setActive(true);
        ui().watchVideoType = c.type;
        ui().onRewardedVideoCompleted();
        EXPECT_EQ(t.log().lines(),
                  (std::vector<std::string>{c.line, "Sample: Event received : Rewarded Videos Complete"}));
        EXPECT_EQ(raised, std::vector<std::string>{c.event});
        EXPECT_EQ(btn2x->activeSelf(), c.type != game::WatchVideoType::Coin2X);
        EXPECT_EQ(ui().watchVideoType, c.type) << "not reset after a payout";
    }
}

TEST_F(MenuActionsTest, TheSequencersRewardedCompletionPaysTheLastRequestMadeHere) {
    // A video shown by someone else before any request here pays the default, Coins: nothing.
    ui().watchVideoType = game::WatchVideoType::Coins;
    // Raising the sequencer's event instead of calling the manager also proves that the manager is
    // subscribed to it.
    game::AdsSequence::onRewardedVideoAdCompletedEvent.raise();
    EXPECT_EQ(raised, std::vector<std::string>{"watchVideoCoin"});
    EXPECT_TRUE(t.log().contains("Coin"));

    raised.clear();
    // Asking just records the reward type; the payout waits for the completion event below.
    ui().SkipLevel();
    EXPECT_EQ(ui().watchVideoType, game::WatchVideoType::SkipLevel);
    EXPECT_TRUE(raised.empty()) << "nothing is paid before the video completes";
    game::AdsSequence::onRewardedVideoAdCompletedEvent.raise();
    EXPECT_EQ(raised, std::vector<std::string>{"skipLevel"});

    raised.clear();
    ui().setEnabled(false);
    game::AdsSequence::onRewardedVideoAdCompletedEvent.raise();
    EXPECT_TRUE(raised.empty()) << "a disabled manager is not subscribed";
    ui().setEnabled(true);
}

TEST_F(MenuActionsTest, PlayGoesToTheLevelSelectionAndTheManagerSurvives) {
    UIManager* manager = &ui();
    ui().MM_PlayLevel();
    t.step(2);
    EXPECT_EQ(t->activeScene().name, "LevelSelection");
    EXPECT_EQ(UIManager::ins.get(), manager);
    EXPECT_FALSE(t->findByPath("UIManager/Canvas/RootMainMenu")->activeSelf());
    // The main menu scene brings a manager of its own. The one that has lived through the level
    // selection must stay, with ins still pointing to it.
    ui().MainMenu();
    t.step(2);
    EXPECT_EQ(t->activeScene().name, "MainMenu");
    EXPECT_TRUE(t->findByPath("UIManager/Canvas/RootMainMenu")->activeSelf());
    EXPECT_EQ(UIManager::ins.get(), manager) << "the main menu's own copy removed itself";
}

TEST_F(MenuActionsTest, ExitEndsTheRun) {
    EXPECT_FALSE(t->quitRequested());
    ui().Exit();
    EXPECT_TRUE(t->quitRequested());
}

}  // namespace
