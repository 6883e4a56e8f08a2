// A level played from the command line: --level stores the level and starts the game scene, scripts
// decide the outcome, and the report carries the level's state.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Prefs.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

using testing_support::RunResult;
using testing_support::runVelstrand;
using testing_support::TestWorld;

// Plays levels by starting the whole program headless and judging it from outside. run() starts it
// with a data directory and a report file under the test's temporary directory, waits for it to
// end, returns the parsed report and leaves the printed text in output. Tests that read the saved
// preferences or the log must therefore do so after run(), and a second run() in one test would
// replace output and share the first one's data.
class LevelRunTest : public ::testing::Test {
protected:
    std::filesystem::path dir = TestWorld::makeTempDir("velstrand-levelrun");
    void TearDown() override { std::filesystem::remove_all(dir); }

    nlohmann::json run(const std::string& args) {
        const RunResult r = runVelstrand("--headless --data-dir " + (dir / "data").string() + " --report " +
                                         (dir / "r.json").string() + " " + args);
        // A fatal assertion cannot be used in a function that returns a value, so a bad exit code
        // is recorded and the report is still read; if there is none, parse() throws.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        output = r.output;
        std::ifstream in(dir / "r.json");
        return nlohmann::json::parse(in);
    }
    std::string script(const char* name) { return testing_support::fixture(std::string("level/") + name).string(); }

    std::string output;
};

TEST_F(LevelRunTest, KillingEveryTargetSucceedsAndPaysIntoTheScore) {
    const auto r = run("--level 1 --max-seconds 8 --script " + script("kills.json"));
    EXPECT_EQ(r["scene"], "MainScene");
    EXPECT_EQ(r["level"], 1);
    EXPECT_EQ(r["outcome"], "success");
    EXPECT_EQ(r["score"], 496);
    EXPECT_EQ(r["level_score"], 496);
    // The whole object is compared, so a kind of target missing from the report or added to it
    // fails here too.
    EXPECT_EQ(r["targets_left"], (nlohmann::json{{"robots", 0}, {"cars", 0}, {"tanks", 0}, {"jets", 0}}));
    EXPECT_EQ(r["form"], 0);
    EXPECT_EQ(r["health"], 100.0);
    EXPECT_EQ(r["panel"], "SuccessPnl");
    EXPECT_NE(output.find("targets left 0 robots, 0 cars, 0 tanks, 0 jets; health 100; form 0"), std::string::npos)
        << "the progress line follows the level";
    // The store is opened only after the program has ended, which shows that the score reached the
    // disk and not just the report.
    engine::Prefs prefs(dir / "data" / "prefs.sqlite");
    EXPECT_EQ(prefs.getInt("CurrentLevel"), 1);
    EXPECT_EQ(prefs.getInt("Complete"), 1);
    EXPECT_EQ(prefs.getInt("Score"), 496);
}

TEST_F(LevelRunTest, ThePlayersDeathFails) {
    const auto r = run("--level 1 --max-seconds 8 --script " + script("player_dead.json"));
    EXPECT_EQ(r["outcome"], "failure");
    EXPECT_EQ(r["score"], 0);
    EXPECT_EQ(r["health"], 60.0) << "the scripted hit reached the active form only";
    EXPECT_EQ(r["panel"], "FailPnl");
}

TEST_F(LevelRunTest, BeforeAnyOutcomeTheLevelIsRunning) {
    const auto r = run("--level 5 --max-seconds 3.5");
    EXPECT_EQ(r["level"], 5);
    // The report is const, so looking up a key cannot add it as null: the report itself has to
    // carry the outcome with a null value.
    EXPECT_TRUE(r["outcome"].is_null());
    EXPECT_EQ(r["form"], 1);
    EXPECT_EQ(r["targets_left"]["tanks"], 2);
    EXPECT_EQ(r["panel"], "InstructionPnl") << "the level waits for its briefing to be confirmed";
}

TEST_F(LevelRunTest, OutsideTheGameSceneTheLevelFieldsAreEmpty) {
    const auto r = run("--scene MainMenu --max-seconds 0.5");
    EXPECT_TRUE(r["level"].is_null());
    EXPECT_TRUE(r["outcome"].is_null());
    // Unlike the level and the outcome, the score is reported as a number here as well.
    EXPECT_EQ(r["score"], 0);
}

TEST_F(LevelRunTest, TagTargetsSkipObjectsWithoutTheComponent) {
    // "Player" tags every form's body and the player robot's camera tag is "MainCamera": only bodies
    // with a Health take the hit; a tag nobody active carries is only noted.
    std::ofstream(dir / "s.json") << R"([
        {"at": 3.0, "target": "tag:Player", "component": "CharacterController", "method": "takeDamage", "arg": 30},
        {"at": 3.0, "target": "tag:MainCamera", "component": "Health", "method": "takeDamage", "arg": 30},
        {"at": 3.1, "target": "tag:Respawn", "component": "Health", "method": "takeDamage", "arg": 30}
    ])";
    // The stream that wrote the script was a temporary and closed at the end of its statement, so
    // the file is complete before the program starts. All entries fall due by 3.1 seconds, inside
    // the 3.5 second run.
    const auto r = run("--level 1 --max-seconds 3.5 --script " + (dir / "s.json").string());
    // Just one hit of 30 comes off the full 100; had the camera's entry reached the player too, 40
    // would be left.
    EXPECT_EQ(r["health"], 70.0);
    // Entries are numbered from zero, so entry 1 is the second in the script.
    EXPECT_NE(output.find("Script: entry 1: no active object tagged 'MainCamera' has a Health component"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Script: entry 2: no active object tagged 'Respawn' has a Health component"),
              std::string::npos)
        << output;
}

}  // namespace
