// The whole menu flow through the game binary: main menu, level selection, loading screen, a won
// level and the next-level action; and --level starting a level through its button.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/PrefKeys.h"
#include "game/progression/LevelData.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "support/MonoPeer.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// These tests run the game binary headless as a separate process and judge it from outside, by its
// exit code, its output, the JSON report and the files it leaves in a temporary data directory.
// run() has to finish before report() or any file is read, since the child writes them. Each
// fixture has its own directory, so a run starts without earlier progress, and TearDown deletes
// it.
class MenuFlowTest : public ::testing::Test {
protected:
    std::filesystem::path dir = TestWorld::makeTempDir("velstrand-menuflow");
    void TearDown() override {
        // With an error_code, remove_all reports a failure through `ec` instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The paths are quoted for the shell, but `args` is appended as it stands, so callers quote
    // their own paths.
    testing_support::RunResult run(const std::string& args) {
        return testing_support::runVelstrand("--headless --data-dir '" + dir.string() + "' --report '" +
                                             (dir / "report.json").string() + "' " + args);
    }
    nlohmann::json report() {
        std::ifstream in(dir / "report.json");
        // The last argument turns parse exceptions off: a missing or malformed report gives a
        // discarded value, and the checks on it fail.
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(MenuFlowTest, WinningLevelOneFromTheMainMenuUnlocksLevelTwoWithThreeStarsEverywhere) {
    const auto r =
        run("--script '" + testing_support::fixture("progression/menu_flow.json").string() + "' --max-seconds 20");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json rep = report();
    EXPECT_EQ(rep["scene"], "LevelSelection");
    EXPECT_EQ(rep["progress"]["current_level"], 2);
    EXPECT_EQ(rep["progress"]["unlocked"][1], true);
    EXPECT_EQ(rep["progress"]["unlocked"][2], false);
    EXPECT_EQ(rep["progress"]["stars"][0], 3);

    {
        // The inner scope closes the preferences database as soon as its three values are checked.
        engine::Prefs prefs(dir / "prefs.sqlite");
        EXPECT_EQ(prefs.getInt(game::keys::kCurrentLevel), 1);
        EXPECT_EQ(prefs.getInt(game::keys::kComplete), 1) << "the level the completion was recorded for";
        EXPECT_GT(prefs.getInt(game::keys::kScore), 0) << "the level paid its cash";
    }
    // A missing file becomes an empty string, which deserializes to nothing and stops the test at
    // the assertion below.
    const auto d = game::LevelData::deserialize(engine::Paths::readFile(dir / "LevelData.dat").value_or(""));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Stars[0], 3);
    EXPECT_TRUE(d->Levels[1]);
    EXPECT_FALSE(d->Levels[2]);

    // Placed last because it can end the test where Mono is absent; the checks above have run by
    // then.
    VELSTRAND_REQUIRE_MONO_PEER();
    EXPECT_EQ(
        testing_support::MonoPeer::read(dir / "LevelData.dat"),
        "LevelData Stars=[3,0,0,0,0,0,0,0,0,0] highScore=0 Levels=[1,1,0,0,0,0,0,0,0,0] IsGameStartedFirstTime=0");
}

TEST_F(MenuFlowTest, AfterAWonLevelTheSelectionStillAsksBeforeResetAndBackLeavesIt) {
    // The selection the next-level action returns to is its second visit in the run.
    const auto r =
        run("--script '" + testing_support::fixture("progression/menu_flow_back.json").string() + "' --max-seconds 25");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json rep = report();
    EXPECT_EQ(rep["scene"], "MainMenu") << "Back left the level selection";
    EXPECT_EQ(rep["progress"]["unlocked"][1], true) << "Reset was declined";
    EXPECT_EQ(rep["progress"]["saved"], true);
    EXPECT_EQ(r.output.find("was not called"), std::string::npos) << r.output;
}

TEST_F(MenuFlowTest, LevelOptionStartsAnyLevelThroughItsButtonWithoutUnlockingIt) {
    auto r = run("--level 3 --max-seconds 11");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json rep = report();
    EXPECT_EQ(rep["scene"], "MainScene");
    EXPECT_EQ(rep["level"], 3);
    EXPECT_EQ(rep["progress"]["unlocked"],
              nlohmann::json({true, false, false, false, false, false, false, false, false, false}));

    // One value on each side of the valid range of 1 to 10.
    for (const char* level : {"11", "0"}) {
        r = run(std::string("--level ") + level + " --max-seconds 1");
        EXPECT_NE(r.exitCode, 0) << level;
    }
    // `r` now holds the run with 0, the last value of the loop.
    EXPECT_NE(r.output.find("--level"), std::string::npos) << r.output;  // 0 is refused by the parser
    // Run again because the loop overwrote the output for 11, and its message differs from the one
    // for 0.
    r = run("--level 11 --max-seconds 1");
    EXPECT_NE(r.output.find("Level 11 is not in the level table: the levels are 1 to 10"), std::string::npos)
        << r.output;
}

}  // namespace
