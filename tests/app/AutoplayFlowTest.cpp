// The bot plays the game from the main menu as a person does: through the level selection into the
// current level, the next-level action on the success panel, the rating prompt and the ads, level after
// level; the progress it leaves behind is the same in the report, the preference store and the file.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/PrefKeys.h"
#include "game/progression/LevelData.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestWorld;

class AutoplayFlowTest : public ::testing::TestWithParam<const char*> {
protected:
    fs::path dir = TestWorld::makeTempDir("velstrand-autoplay-flow");
    void TearDown() override { fs::remove_all(dir); }

    nlohmann::json play(const std::string& name, double seconds) {
        const fs::path report = dir / (name + ".json");
        const auto r = testing_support::runVelstrand(
            "--headless --autoplay " + std::string(GetParam()) + " --seed 7 --max-seconds " + std::to_string(seconds) +
            " --data-dir " + (dir / name).string() + " --report " + report.string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(report);
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_P(AutoplayFlowTest, FromTheMainMenuTheBotWinsLevelOneTwoAndThreeInTurn) {
    const nlohmann::json rep = play("run", 150);
    const nlohmann::json& bot = rep["bot"];
    ASSERT_GE(bot["levels"].size(), 3u) << rep.dump(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bot["levels"][i]["level"], i + 1) << bot.dump(2);
        EXPECT_EQ(bot["levels"][i]["outcome"], "success") << bot.dump(2);
    }
    EXPECT_GE(bot["level_pick"].get<int>(), 3) << "each level was started from its button on the level selection";
    EXPECT_GE(bot["click"].get<int>(), 6) << "play, the briefings, the rating prompt's Later and Next";

    // The report, the preference store and the progress file tell the same progress.
    const nlohmann::json& progress = rep["progress"];
    for (int i = 0; i < 3; ++i) EXPECT_EQ(progress["stars"][i], 3) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(progress["unlocked"][i], true) << i;
    const auto data = game::LevelData::deserialize(engine::Paths::readFile(dir / "run" / "LevelData.dat").value_or(""));
    ASSERT_TRUE(data);
    for (std::size_t i = 0; i < progress["stars"].size(); ++i) {
        EXPECT_EQ(data->Stars.at(i), progress["stars"][i].get<int>()) << i;
        EXPECT_EQ(data->Levels.at(i), progress["unlocked"][i].get<bool>()) << i;
    }
    engine::Prefs prefs(dir / "run" / "prefs.sqlite");
    EXPECT_EQ(prefs.getInt(game::keys::kCurrentLevel), bot["level"].get<int>())
        << "the level button the bot pressed last";
    EXPECT_EQ(prefs.getInt(game::keys::kComplete), bot["level"].get<int>());
    EXPECT_EQ(prefs.getInt(game::keys::kScore), rep["score"].get<int>());
    EXPECT_GT(rep["score"].get<int>(), 0) << "the levels paid their cash";

    // The same seed plays the same run.
    const nlohmann::json again = play("again", 150);
    for (const char* field : {"frames", "state_hash", "score", "bot", "progress"})
        EXPECT_EQ(again[field], rep[field]) << field;
}

TEST_P(AutoplayFlowTest, AfterAFailureTheBotRestartsTheLevel) {
    // A first run tells when level 1 plays; the second, with the same seed, is the same run until the
    // player's form dies halfway through it (a play script, as a designer would force it).
    const nlohmann::json first = play("first", 60)["bot"]["levels"];
    ASSERT_GE(first.size(), 1u);
    ASSERT_TRUE(first[0]["started"].is_number()) << first.dump();
    const double dies = (first[0]["started"].get<double>() + first[0]["at"].get<double>()) / 2.0;
    const fs::path script = dir / "dies.json";
    std::ofstream(script) << nlohmann::json::array(
        {{{"at", dies}, {"target", "GameManager"}, {"component", "GameManager"}, {"method", "OnPlayerDead"}}});
    const auto r = testing_support::runVelstrand(
        "--headless --autoplay " + std::string(GetParam()) + " --seed 7 --max-seconds 90 --script " + script.string() +
        " --data-dir " + (dir / "data").string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dir / "r.json");
    const nlohmann::json levels = nlohmann::json::parse(in, nullptr, false)["bot"]["levels"];
    ASSERT_GE(levels.size(), 2u) << levels.dump(2);
    EXPECT_EQ(levels[0]["level"], 1);
    EXPECT_EQ(levels[0]["outcome"], "failure");
    EXPECT_EQ(levels[1]["level"], 1) << "Restart plays the same level again";
    EXPECT_EQ(levels[1]["outcome"], "success");
}

// By keys and clicks, and by the touch screen alone.
INSTANTIATE_TEST_SUITE_P(Hands, AutoplayFlowTest, ::testing::Values("", "--touch"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(*i.param ? "Touch" : "Keys");
                         });

}  // namespace
