// The app's life: minimising the window (or the phone's background event) in a running level stands
// the game still, silences it and writes what is pending; coming back goes on where it was; low memory
// drops caches with one log line and the game plays on.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/PlayScript.h"
#include "game/progression/LevelData.h"
#include "game/progression/LevelManager.h"
#include "game/progression/Player.h"
#include "game/progression/PlayerData.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/LoadError.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "support/Emulation.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

class LifecycleRun : public ::testing::Test {
protected:
    std::filesystem::path dir = TestWorld::makeTempDir("velstrand-lifecycle");
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The kills script of the level tests with `extra` actions added.
    std::string script(const std::string& tag, const nlohmann::json& extra) {
        std::ifstream in(testing_support::fixture("level/kills.json"));
        nlohmann::json actions = nlohmann::json::parse(in);
        for (const auto& a : extra) actions.push_back(a);
        const auto file = dir / (tag + "-script.json");
        std::ofstream(file) << actions.dump();
        return file.string();
    }
    nlohmann::json run(const std::string& tag, const std::string& args, const std::string& environment = {}) {
        const auto report = dir / (tag + ".json");
        const auto r = testing_support::runVelstrand(
            args + " --data-dir " + (dir / tag).string() + " --report " + report.string(), environment);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        output = r.output;
        std::ifstream in(report);
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::string output;
};

TEST_F(LifecycleRun, MinimisingARunningLevelLosesNothing) {
    const nlohmann::json plain =
        run("plain", "--headless --level 1 --max-seconds 8 --script " + script("plain", nlohmann::json::array()));
    // Away for two seconds in the middle of the kills and again after the level is won.
    const nlohmann::json away = run("away", "--headless --level 1 --max-seconds 12 --script " +
                                                script("away", {{{"at", 3.3}, {"app", "minimize"}, {"seconds", 2}},
                                                                {{"at", 7.0}, {"app", "background"}, {"seconds", 2}}}));
    EXPECT_NE(
        output.find("App: in the background; the game is paused and silent, its preferences and progress are written"),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("App: back in the foreground; the game goes on where it was"), std::string::npos);
    EXPECT_EQ(away["outcome"], "success");
    for (const char* field : {"scene", "outcome", "score", "level_score", "targets_left", "progress", "frames",
                              "simulated_seconds", "player", "panel"}) {
        EXPECT_EQ(away[field], plain[field]) << field << " after the time away";
    }
    const auto stars =
        game::LevelData::deserialize(engine::Paths::readFile(dir / "away" / "LevelData.dat").value_or(""));
    ASSERT_TRUE(stars);
    EXPECT_TRUE(stars->Levels[0]);
    engine::Prefs prefs(dir / "away" / "prefs.sqlite");
    EXPECT_EQ(prefs.getInt("CurrentLevel"), 1);
    EXPECT_EQ(prefs.getInt("Score"), plain["score"].get<int>());
}

TEST_F(LifecycleRun, AWindowMinimisedAndRestoredInALevelPausesWritesAndGoesOn) {
    // A window run's clock is real time: the frame that loads the game scene may take a second or two on
    // a busy machine, so the events come well after it and the run goes on for a while after them.
    // Under an emulator every time is ten times as long.
    const double s = testing_support::kRealTimeScale;
    std::ofstream(dir / "window-script.json") << nlohmann::json::array(
        {{{"at", 5.0 * s}, {"app", "minimize"}, {"seconds", 1.0 * s}}, {{"at", 6.0 * s}, {"app", "lowMemory"}}});
    const nlohmann::json r = run("window",
                                 "--level 1 --max-seconds " + std::to_string(8.0 * s) +
                                     " --width 320 --height 180 --script " + (dir / "window-script.json").string(),
                                 "SDL_VIDEODRIVER=offscreen");
    if (output.find("no display") != std::string::npos)
        GTEST_SKIP() << "no GL context with the offscreen driver: " << output;
    for (const char* line :
         {"Window: in the background; the game is paused",
          "App: in the background; the game is paused and silent, its preferences and progress are written",
          "App: back in the foreground; the game goes on where it was", "Window: focus back; the game goes on",
          "App: low memory; dropped "}) {
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    }
    EXPECT_EQ(r["scene"], "MainScene");
    EXPECT_EQ(r["level"], 1);
    EXPECT_EQ(r["panel"], "InstructionPnl") << "the briefing still waits for its OK";
    EXPECT_TRUE(std::filesystem::exists(dir / "window" / "LevelData.dat"));
}

TEST(LifecycleTest, BackgroundWritesPendingProgressAndLeavesUntouchedFilesAlone) {
    TestWorld tw(TestWorld::Options::game());
    const auto levelFile = tw.dataDir() / "LevelData.dat";
    const auto profileFile = tw.dataDir() / "player.dat";
    tw->loadSceneNow("LevelSelection");
    tw.step(2);
    ASSERT_TRUE(game::LevelManager::ins);
    const std::string written = engine::Paths::readFile(levelFile).value_or("");
    ASSERT_FALSE(written.empty());

    // Nothing pending: the files stay as they are and no profile file appears.
    tw->prefs().setInt("Score", 120);
    tw->lifecycle().enterBackground();
    EXPECT_TRUE(tw->lifecycle().inBackground());
    {
        // The store's file alone, copied away from any journal beside it, holds the value.
        const auto copy = tw.dataDir() / "copy" / "prefs.sqlite";
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(tw.dataDir() / "prefs.sqlite", copy);
        EXPECT_EQ(engine::Prefs(copy).getInt("Score"), 120) << "the value is in the store's file";
    }
    EXPECT_EQ(engine::Paths::readFile(levelFile), written);
    EXPECT_FALSE(std::filesystem::exists(profileFile));
    tw->lifecycle().enterForeground();
    EXPECT_FALSE(tw->lifecycle().inBackground());

    // Progress held in memory but not in the file (a save that failed) is written on the way out.
    game::LevelManager::ins->Stars[0] = 3;
    game::LevelManager::ins->Levels[1] = true;
    std::filesystem::remove(levelFile);
    tw->lifecycle().enterBackground();
    const auto saved = game::LevelData::deserialize(engine::Paths::readFile(levelFile).value_or(""));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Stars[0], 3);
    EXPECT_TRUE(saved->Levels[1]);
    tw->lifecycle().enterForeground();

    // A profile the player changed and did not save is written; its values, not the defaults. The
    // profile lives on its own screen, opened from the menu.
    tw->loadSceneNow("MainMenu");
    tw.step(2);
    ASSERT_TRUE(tw->findByPath("Canvas/ProfileButton")->getComponent<engine::ui::Button>()->press());
    tw.step(2);
    game::Player* profile = tw->findComponent<game::Player>();
    ASSERT_NE(profile, nullptr);
    tw->lifecycle().enterBackground();
    EXPECT_FALSE(std::filesystem::exists(profileFile)) << "an untouched profile writes nothing";
    tw->lifecycle().enterForeground();
    profile->ChangeLevel(2);
    profile->ChangeHealth(-5);
    tw->lifecycle().enterBackground();
    const auto stored = game::PlayerData::deserialize(engine::Paths::readFile(profileFile).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->level, profile->level);
    EXPECT_EQ(stored->health, profile->health);
    EXPECT_EQ(engine::Prefs(tw.dataDir() / "prefs.sqlite").getInt("Score"), 120);
}

TEST(LifecycleTest, ScriptAppEventsAreCheckedAtLoadAndPostedWhenDue) {
    for (const char* text : {R"([{"at": 1, "app": "sleep"}])", R"([{"at": 1, "app": "restore", "seconds": 1}])",
                             R"([{"at": 1, "app": "minimize", "seconds": -1}])",
                             R"([{"at": 1, "app": "minimize", "target": "X"}])", R"([{"at": 1, "app": 3}])"}) {
        EXPECT_THROW(app::PlayScript::fromJson(nlohmann::json::parse(text), "s.json"), engine::LoadError) << text;
    }
    TestWorld tw;
    auto script = app::PlayScript::fromJson(nlohmann::json::parse(R"([
        {"at": 0.5, "app": "minimize", "seconds": 2.5}, {"at": 0.5, "app": "lowMemory"}, {"at": 1, "app": "foreground"}])"),
                                            "s.json");
    script.applyDue(tw.world(), 0.6);
    const auto posted = tw->lifecycle().takePosted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].event, engine::AppEvent::Minimize);
    EXPECT_DOUBLE_EQ(posted[0].awaySeconds, 2.5);
    EXPECT_EQ(posted[1].event, engine::AppEvent::LowMemory);
    EXPECT_FALSE(tw->lifecycle().hasPosted());
    tw->lifecycle().lowMemory();
    EXPECT_TRUE(tw.log().contains("App: low memory; dropped nothing (no cache held anything)"));
}

}  // namespace
