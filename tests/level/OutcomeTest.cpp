// Objectives and outcome: the success and failure timelines, the payout and its doubling, the skip
// button after repeated failures, and the reactions to the menu manager's game events.

#include "game/effects/AudioPlayer.h"
#include "game/effects/GlobalAudioPlayer.h"
#include "level/LevelFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/packages/character/CharacterController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace level_test {
namespace {

using game::GameManager;

// Each case checks the HUD and the panel 0.05 s before and after the moment they should change.
// For a success that means looks at 2.45, 2.55, 3.45 and 3.55 s after the trigger.
TEST_F(LevelTest, OutcomeTimelines) {
    struct Case {
        const char* name;
        bool success;
        bool withMusic;
        double hudOff;  // seconds after the trigger
        double panelAt;
        const char* panel;
        const char* sound;
    };
    const Case cases[] = {
        // Level 2 is 0-based 1, odd: its success shows the rating prompt.
        {"success", true, true, 2.5, 3.5, "RatingPnl", "LevelUp"},
        {"failure", false, true, 2.0, 3.5, "FailPnl", "LevelFail"},
        {"success without music", true, false, 2.5, 3.5, "RatingPnl", "LevelUp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(2);  // no briefing: the HUD is up
        auto* audio = tw->service<engine::audio::Audio>();
        ASSERT_NE(audio, nullptr);
        // Stays null in the case without music, and the later checks use it to tell the two
        // situations apart.
        engine::audio::AudioSource* music = nullptr;
        if (c.withMusic) {
            game::GlobalAudioPlayer::audioPlayer->playMusic("Music");
            music = tw->find("Music")->getComponent<engine::audio::AudioSource>();
            ASSERT_TRUE(music->isPlaying());
        }
        // One frame passes before the voices are counted, so the music is already among them.
        tw.step(1);
        const int voicesBefore = audio->activeVoices();
        if (c.success) gm().OnEnemyDead();  // the zero-target level succeeds at the first report
        else gm().OnPlayerDead();
        // The outcome is fixed at the trigger itself, before any part of the timeline has run.
        EXPECT_EQ(GameManager::firstOutcome(), c.success ? "success" : "failure");

        tw.advance(c.hudOff - 0.05);
        EXPECT_TRUE(shown("MainPnl"));
        EXPECT_TRUE(object("HUD").getComponent<engine::ui::Canvas>()->enabled());
        tw.advance(0.1);
        EXPECT_FALSE(shown("MainPnl"));
        // The canvas is switched off in addition to the panel and the controls, so nothing drawn
        // by the HUD remains behind the outcome.
        EXPECT_FALSE(object("HUD").getComponent<engine::ui::Canvas>()->enabled());
        EXPECT_FALSE(object("HUD/Controls").activeSelf());
        if (music) {
            EXPECT_FALSE(music->isPlaying());
        }
        // With music one voice ends and the outcome sound takes its place, so the count stays the
        // same. Without music it rises by one.
        EXPECT_EQ(audio->activeVoices(), voicesBefore - (music ? 1 : 0) + 1) << "the outcome sound plays";
        EXPECT_FALSE(tw.log().containsSubstring(std::string("no sfx found with name: ") + c.sound));

        // The test stands 0.05 s past hudOff. For a success 3.5 - 2.5 - 0.1 = 0.9 s lead to 3.45
        // s, just before the panel.
        tw.advance(c.panelAt - c.hudOff - 0.1);
        EXPECT_FALSE(shown(c.panel));
        tw.advance(0.1);
        EXPECT_TRUE(shown(c.panel));
        // The music object is removed so that the case without music does not inherit it; the
        // frame after it lets the removal finish.
        if (engine::SceneObject* m = tw->find("Music")) tw->remove(*m);
        tw.step(1);
    }
}

// Level 1 asks for 3 robots and 2 cars. Five kills at 100 each less 4 pay 496, and the doubling
// brings both the panel's figure and the stored score to 992.
TEST_F(LevelTest, PayoutOfFiveKillsAndItsDoubling) {
    start(1);
    for (int i = 0; i < 3; ++i) kill(game::EnemyKind::Robot);
    // One finished kind is not enough: success needs the cars as well, and starts with the fifth
    // kill without waiting for a frame.
    EXPECT_FALSE(GameManager::levelUpInProgress);
    for (int i = 0; i < 2; ++i) kill(game::EnemyKind::Car);
    EXPECT_TRUE(GameManager::levelUpInProgress);
    // The success panel opens 3.5 s after the last kill, so the totals are read just after that.
    tw.advance(3.6);
    EXPECT_TRUE(shown("SuccessPnl"));
    EXPECT_EQ(ui().txtSuccessTotalCash->text, "496");
    EXPECT_EQ(score(), 496);
    game::UIManager::coin2x.raise();
    EXPECT_EQ(ui().txtSuccessTotalCash->text, "992");
    EXPECT_EQ(score(), 992);
    EXPECT_TRUE(tw.log().contains("onCoins2X"));
}

TEST_F(LevelTest, FailurePaysEarningsButNoNegativeBonus) {
    tw->prefs().setInt(game::keys::kScore, 1000);
    start(1);
    // The earnings are written directly and no kill is counted. The 4 that come off a payout for
    // kills must not turn into a loss here: 70 is paid in full, not 66, and 1000 becomes 1070.
    GameManager::levelScore = 70;  // a vehicle destroyed on the way
    gm().OnPlayerDead();
    tw.advance(3.6);
    EXPECT_TRUE(shown("FailPnl"));
    EXPECT_EQ(ui().txtFailCash->text, "70");
    EXPECT_EQ(score(), 1070);
}

// The surplus robots do not stand in for the tanks or the jet, so success starts at the seventh
// kill. The eighth still counts for the payout, 8 × 100 - 4 = 796, but does not start a second
// success.
TEST_F(LevelTest, ExtraKillsCountAndSuccessRunsOnce) {
    start(3);  // 2 robots, 2 tanks, 1 jet, no briefing
    record(ui().EventLevelUp, "EventLevelUp");
    record(ui().EventLevelUpRate, "EventLevelUpRate");
    for (int i = 0; i < 4; ++i) kill(game::EnemyKind::Robot);  // two more than asked
    kill(game::EnemyKind::Tank);
    kill(game::EnemyKind::Tank);
    kill(game::EnemyKind::Jet);
    kill(game::EnemyKind::Tank);  // after the success started
    tw.advance(4.0);
    // Level 3 is 0-based 2, even: the success panel itself.
    EXPECT_EQ(raised, std::vector<std::string>{"EventLevelUp"});
    EXPECT_EQ(score(), 8 * 100 - 4);
    // The text is not capped at the target count, so four kills of two wanted read "4 / 2".
    EXPECT_EQ(ui().txtRoboTargets->text, "4 / 2");
}

TEST_F(LevelTest, OddLevelRaisesTheRatingPrompt) {
    start(2);
    record(ui().EventLevelUp, "EventLevelUp");
    record(ui().EventLevelUpRate, "EventLevelUpRate");
    // A full second without any report shows that zero targets alone do not end the level; the
    // check for success runs when an enemy's death is reported.
    tw.advance(1.0);
    EXPECT_FALSE(GameManager::levelUpInProgress) << "a level with no targets does not succeed on its own";
    gm().OnEnemyDead();
    tw.advance(3.6);
    EXPECT_EQ(raised, std::vector<std::string>{"EventLevelUpRate"});
    EXPECT_TRUE(shown("RatingPnl"));
    // The report came without a counted kill, so there is nothing to pay, and the score stays at 0
    // instead of falling below it.
    EXPECT_EQ(score(), 0);
}

TEST_F(LevelTest, TheFirstOutcomeHoldsAndPaysOnce) {
    // Counts the log lines that mention a later outcome. It reads the current log on each call, so
    // clearing the log restarts the count.
    const auto lateOutcomeLines = [this] {
        int n = 0;
        for (const std::string& line : tw.log().lines()) n += line.find("the later") != std::string::npos ? 1 : 0;
        return n;
    };
    {
        SCOPED_TRACE("a death after the success started");
        start(1);
        for (int i = 0; i < 3; ++i) kill(game::EnemyKind::Robot);
        for (int i = 0; i < 2; ++i) kill(game::EnemyKind::Car);
        // One second after the last kill the success is under way but its panel is not up yet, so
        // the death falls in the middle of the timeline.
        tw.advance(1.0);
        // The form dies through its health: the death event is bound to OnPlayerDead.
        object("Robot").getComponent<engine::character::CharacterController>()->takeDamage(500);
        // The damage has already reported the death once. Two reports after a decided outcome must
        // still leave a single line in the log.
        gm().OnPlayerDead();  // a second report of the death
        tw.advance(4.0);
        EXPECT_TRUE(shown("SuccessPnl"));
        EXPECT_FALSE(shown("FailPnl"));
        EXPECT_EQ(GameManager::levelScore, 496);
        EXPECT_EQ(score(), 496);
        EXPECT_EQ(GameManager::countLevelFail, 0) << "no failure was counted";
        EXPECT_EQ(GameManager::firstOutcome(), "success");
        EXPECT_EQ(lateOutcomeLines(), 1) << "logged once";
        // The doubling also has to work from the one payout: 2 × 496 = 992, with nothing added by
        // the death.
        game::UIManager::coin2x.raise();
        EXPECT_EQ(score(), 992);
        EXPECT_EQ(ui().txtSuccessTotalCash->text, "992");
    }
    {
        SCOPED_TRACE("the last kills after the failure started");
        // The first block leaves 992 in the store and a line about the later outcome in the log.
        // Both would distort the counts of this block.
        tw->prefs().setInt(game::keys::kScore, 0);
        tw.log().clear();
        start(1);
        for (int i = 0; i < 3; ++i) kill(game::EnemyKind::Robot);
        kill(game::EnemyKind::Car);
        gm().OnPlayerDead();
        tw.advance(0.5);
        // The fifth kill completes the targets half a second into the failure. It cannot turn the
        // outcome, but it comes before the payout and is paid: 5 × 100 - 4, where four kills would
        // give 396.
        kill(game::EnemyKind::Car);  // a bomb still falling finishes the targets
        tw.advance(4.0);
        EXPECT_TRUE(shown("FailPnl"));
        EXPECT_FALSE(shown("SuccessPnl"));
        EXPECT_FALSE(GameManager::levelUpInProgress);
        EXPECT_EQ(score(), 5 * 100 - 4) << "one payout";
        EXPECT_EQ(GameManager::firstOutcome(), "failure");
        EXPECT_EQ(lateOutcomeLines(), 1);
    }
}

// Failures add up across different levels, so the button shows from the second failure even though
// level 3 has just been failed for the first time.
TEST_F(LevelTest, SkipButtonFromTheSecondFailureAcrossLevels) {
    const int levels[] = {1, 3, 2};
    const bool expected[] = {false, true, true};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        start(levels[i]);
        gm().OnPlayerDead();
        tw.advance(3.6);
        EXPECT_EQ(shown("FailPnl/BtnSkipLevel"), expected[i]);
    }
    EXPECT_EQ(GameManager::countLevelFail, 3);
    tw.log().clear();
    // Skipping resets the failure count to 0, so the next failure counts as a first one again.
    game::UIManager::skipLevel.raise();
    EXPECT_EQ(GameManager::countLevelFail, 0);
    EXPECT_TRUE(tw.log().contains("onLevelSkip"));
    tw.step(1);
    EXPECT_EQ(tw->activeScene().name, "MainScene") << "the level starts again";
    // Raising the event leaves the stored level at 2, the one started last, so the scene that
    // loads plays that level again.
    EXPECT_EQ(tw->prefs().getInt(game::keys::kCurrentLevel), 2);
}

// Both events act at once, without a frame in between: pause hides the gameplay panel and resume
// brings it back.
TEST_F(LevelTest, PauseAndResumeToggleTheHud) {
    start(2);
    game::UIManager::pause.raise();
    EXPECT_FALSE(shown("MainPnl"));
    EXPECT_TRUE(tw.log().contains("onPause"));
    game::UIManager::resume.raise();
    EXPECT_TRUE(shown("MainPnl"));
    EXPECT_TRUE(tw.log().contains("onResume"));
}

TEST_F(LevelTest, HudBarsFollowTheActiveForm) {
    start(2);
    auto* car = object("Car").getComponent<engine::character::CharacterController>();
    car->currentHealth = 25.f;
    car->currentStamina = 50.f;
    // Without regeneration the stamina does not climb away from 50 while the bar approaches it.
    car->staminaRegen = 0.f;
    tw.advance(5.0);
    EXPECT_NEAR(ui().imgHealthBar->fillAmount(), 0.25f, 0.01f);
    EXPECT_NEAR(ui().imgStaminaBar->fillAmount(), car->currentStamina / car->maxStamina, 0.02f);
    // The fill is read just before the jump in health because the next frame moves it by a part of
    // the remaining way. From about 0.25 that is 0.75 × 0.025, or roughly 0.019.
    const float before = ui().imgHealthBar->fillAmount();
    car->currentHealth = 100.f;
    tw.step(1);
    // One frame moves the fill by 1.5 × frame time of the way.
    EXPECT_NEAR(ui().imgHealthBar->fillAmount(), before + (1.f - before) * 1.5f / 60.f, 1e-4f);
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

// The menu manager outlives the scene, so its panels keep their state across a restart. The new
// level start has to close them and bring back the coin button that was hidden.
TEST_F(LevelTest, RestartClosesTheLastLevelsPanels) {
    start(2);
    gm().OnEnemyDead();
    tw.advance(3.6);
    ASSERT_TRUE(shown("RatingPnl"));
    panel("SuccessPnl/Btn2xCoins").setActive(false);  // its reward was paid
    panel("SuccessPnl").setActive(true);
    // The level scene is loaded again under its normal name instead of through the fixture's
    // start, so whatever closes the panels must be part of the level start itself.
    const auto file = testing_support::fixture("level/LevelScene.json");
    tw->loadSceneFromJson(tw->assets().readJson(file), "MainScene", file.string());
    tw.step(1);
    EXPECT_FALSE(shown("SuccessPnl"));
    EXPECT_FALSE(shown("RatingPnl"));
    EXPECT_TRUE(shown("SuccessPnl/Btn2xCoins"));
    EXPECT_TRUE(shown("MainPnl")) << "the level without briefing starts again";
    // The outcome is static state as well. If it stayed "success", the restarted level would treat
    // its own outcome as a later one and ignore it.
    EXPECT_TRUE(GameManager::firstOutcome().empty());
    EXPECT_FALSE(GameManager::levelUpInProgress);
}

TEST_F(LevelTest, TheFailurePanelOffersRestartAndTheLevelSelectionWhereEscapeLeadsToo) {
    start(1);
    gm().OnPlayerDead();
    tw.advance(3.6);
    ASSERT_TRUE(shown("FailPnl"));
    EXPECT_TRUE(shown("FailPnl/RestartButton"));
    EXPECT_TRUE(shown("FailPnl/LevelsButton"));
    EXPECT_FALSE(shown("FailPnl/BtnSkipLevel")) << "the skip comes with the second failure";
    auto* in = tw->service<engine::input::Input>();
    // "Cancel" is the action behind Escape. It is held for one frame, and the three frames after
    // the release give the scene change time to finish.
    in->setVirtualKey("test", "Cancel", true);
    tw.step(1);
    in->setVirtualKey("test", "Cancel", false);
    tw.step(3);
    EXPECT_EQ(tw->activeScene().name, "LevelSelection") << "Escape on the failure panel goes to the level selection";
}

TEST_F(LevelTest, AfterTheLastLevelTheEndingShowsTheTotalsAndLeadsToTheLevelSelection) {
    // The first start is there to fill the level table, whose size gives the number of the last
    // level. The second start then plays that level.
    start(1);
    const int last = static_cast<int>(gm().levels.size());
    ASSERT_GE(last, 2);
    start(last);
    ASSERT_EQ(GameManager::levelNo, last - 1);
    // A known score is stored after the start. The win may add to it, which is why the expected
    // total is read from the store again further down.
    tw->prefs().setInt(game::keys::kScore, 1234);
    // With all four counts at zero a single report of an enemy's death is enough to win, whatever
    // targets the record asks for.
    gm().RoboTargetsLeft = gm().CarTargetsLeft = gm().TankTargetsLeft = gm().JetTargetsLeft = 0;
    gm().OnEnemyDead();
    tw.advance(3.6);
    ASSERT_EQ(GameManager::firstOutcome(), "success");
    ui().NextLevel();
    tw.step(3);
    EXPECT_EQ(tw->activeScene().name, "MainScene") << "no reload of the last level, no load at all yet";
    ASSERT_TRUE(shown("EndingPnl"));
    EXPECT_FALSE(shown("SuccessPnl"));
    EXPECT_FALSE(shown("RatingPnl"));
    const int score = tw->prefs().getInt(game::keys::kScore);
    EXPECT_EQ(panel("EndingPnl/Score").getComponent<engine::ui::Text>()->text, std::to_string(score));
    const std::string stars = panel("EndingPnl/Stars/Count").getComponent<engine::ui::Text>()->text;
    // The part after the slash is the most that can be won, stars for a win times the number of
    // levels. The part before it depends on the stored results and is left open.
    EXPECT_NE(stars.find(" / " + std::to_string(last * game::UIManager::kStarsForAWin)), std::string::npos) << stars;
    EXPECT_TRUE(tw.log().containsSubstring("All levels cleared"));
    auto* toLevels = panel("EndingPnl/LevelsButton").getComponent<engine::ui::Button>();
    // The scene changes after this press and not before it: the ending stays in the main scene
    // until the player leaves it.
    ASSERT_TRUE(engine::ui::UiSystem::of(tw.world())->click(*toLevels));
    tw.step(3);
    EXPECT_EQ(tw->activeScene().name, "LevelSelection");
}

TEST_F(LevelTest, TheSuccessPanelShowsTheStarsTheWinEarnsAsPictures) {
    start(1);
    gm().RoboTargetsLeft = gm().CarTargetsLeft = gm().TankTargetsLeft = gm().JetTargetsLeft = 0;
    gm().OnEnemyDead();
    tw.advance(3.6);
    ASSERT_TRUE(shown("SuccessPnl"));
    int stars = 0;
    // All children are checked for a picture, hidden ones included, while the sum counts those
    // that are active, each adding 1 as a bool.
    for (const engine::Transform* star : panel("SuccessPnl/Stars").transform().children()) {
        const auto* image = star->object().getComponent<engine::ui::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->sprite, nullptr) << "drawn from a picture, not from a glyph the font lacks";
        stars += star->object().activeSelf();
    }
    EXPECT_EQ(stars, game::UIManager::kStarsForAWin);
}

}  // namespace
}  // namespace level_test
