// The autoplay bot plays a level through the inputs a person has — keys and clicks, or the touch
// screen alone — picks the form the remaining targets need, and ends the run at the level's outcome.

#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::runVelstrand;
using testing_support::TestWorld;

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The game's assets with the level table of MainScene changed by `edit` (the levels' own content is
// untouched): a level that starts in the wrong form, or one with jets on top of its ground targets.
fs::path assetsWithLevels(const fs::path& dir, const std::function<void(nlohmann::json& levels)>& edit) {
    const fs::path game = VELSTRAND_ASSETS_DIR;
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "scenes");
    for (const auto& entry : fs::directory_iterator(game)) {
        if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(game / "scenes")) {
        if (entry.path().filename() != "MainScene.json") fs::create_symlink(entry.path(), assets / "scenes" / entry.path().filename());
    }
    nlohmann::json scene = readJson(game / "scenes" / "MainScene.json");
    bool edited = false;
    for (auto& o : scene["objects"]) {
        if (o.value("name", "") != "GameManager") continue;
        for (auto& c : o["components"]) {
            if (c.value("type", "") != "GameManager") continue;
            edit(c["levels"]);
            edited = true;
        }
    }
    EXPECT_TRUE(edited) << "MainScene has no GameManager with a level table";
    std::ofstream(assets / "scenes" / "MainScene.json") << scene.dump(1);
    return assets;
}

struct LevelCase {
    const char* name;
    int level;
    const char* hands;  // "" or "--touch"
    int minPower;       // power attacks the level gives room for
    int minBoost;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class AutoplayTest : public ::testing::TestWithParam<LevelCase> {
protected:
    fs::path dir = TestWorld::makeTempDir("velstrand-autoplay");
    void TearDown() override { fs::remove_all(dir); }
};

nlohmann::json playLevel(const fs::path& dir, int level, const std::string& extra) {
    const fs::path report = dir / "report.json";
    const RunResult r = runVelstrand("--headless --autoplay --seed 7 --max-seconds 600 --level " + std::to_string(level) + " " +
                                     extra + " --data-dir " + (dir / "data").string() + " --report " + report.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readJson(report);
}

TEST_P(AutoplayTest, TheBotWinsTheLevelAndStopsAtItsOutcome) {
    const LevelCase& c = GetParam();
    const auto r = playLevel(dir, c.level, c.hands);
    EXPECT_EQ(r["level"], c.level);
    EXPECT_EQ(r["outcome"], "success");
    EXPECT_EQ(r["panel"], "SuccessPnl");
    for (const char* kind : {"robots", "cars", "tanks", "jets"}) EXPECT_LE(r["targets_left"][kind].get<int>(), 0) << kind;
    EXPECT_LT(r["simulated_seconds"].get<double>(), 600.0) << "the run ends when the outcome panel shows";
    const auto& bot = r["bot"];
    EXPECT_EQ(bot["hands"], std::string(c.hands).empty() ? "keys" : "touch");
    EXPECT_EQ(bot["outcome"], "success");
    EXPECT_EQ(bot["click"], 1) << "the briefing's OK (the rating prompt's Later on level 2), and no tap on the success panel";
    EXPECT_EQ(bot["switch"], 0) << "every level starts in the form its targets need";
    EXPECT_GE(bot["walk"].get<int>(), 1);
    EXPECT_GE(bot["fire"].get<int>(), 1);
    EXPECT_GE(bot["power"].get<int>(), c.minPower);
    EXPECT_GE(bot["boost"].get<int>(), c.minBoost);
    EXPECT_EQ(bot["levels"], (nlohmann::json::array({{{"level", c.level}, {"outcome", "success"}, {"at", bot["levels"][0]["at"]}}})));
}

// Robots and cars on foot, tanks in the car, jets in the air; by keys and by touch alone.
INSTANTIATE_TEST_SUITE_P(Levels, AutoplayTest,
                         ::testing::Values(LevelCase{"Level1Keys", 1, "", 1, 0}, LevelCase{"Level2Keys", 2, "", 1, 1},
                                           LevelCase{"Level3Keys", 3, "", 0, 1}, LevelCase{"Level1Touch", 1, "--touch", 1, 0},
                                           LevelCase{"Level2Touch", 2, "--touch", 1, 1},
                                           LevelCase{"Level3Touch", 3, "--touch", 0, 1}),
                         [](const ::testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.name); });

struct FormCase {
    const char* name;
    int level;
    std::function<void(nlohmann::json&)> edit;
    int switches;
    int landings;
    int endForm;
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class AutoplayFormTest : public ::testing::TestWithParam<FormCase> {
protected:
    fs::path dir = TestWorld::makeTempDir("velstrand-autoplay-form");
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(AutoplayFormTest, TheBotTakesTheFormTheRemainingTargetsNeed) {
    const FormCase& c = GetParam();
    const fs::path assets = assetsWithLevels(dir, c.edit);
    for (const char* hands : {"", "--touch"}) {
        SCOPED_TRACE(*hands ? "touch" : "keys");
        const auto r = playLevel(dir, c.level, std::string(hands) + " --assets " + assets.string());
        EXPECT_EQ(r["outcome"], "success");
        for (const char* kind : {"robots", "cars", "tanks", "jets"}) EXPECT_LE(r["targets_left"][kind].get<int>(), 0) << kind;
        EXPECT_EQ(r["form"], c.endForm);
        EXPECT_EQ(r["bot"]["switch"], c.switches);
        EXPECT_EQ(r["bot"]["land"], c.landings);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AutoplayFormTest,
    ::testing::Values(
        // Robots and cars, starting in the jet: it comes down low enough to transform and lands as the robot.
        FormCase{"GroundTargetsFromTheJet", 1, [](nlohmann::json& l) { l[0]["playerNo"] = 2; }, 1, 1, 0},
        // Jets, starting as the robot: it takes off through the jet's switch button.
        FormCase{"JetsFromTheRobot", 3, [](nlohmann::json& l) { l[2]["playerNo"] = 0; }, 1, 0, 2},
        // Tanks and jets, starting in the car: the tanks first, then into the air for the jets.
        FormCase{"TanksThenJets", 2,
                 [](nlohmann::json& l) {
                     l[1]["JetTargets"] = 3;
                     l[1]["EventLevelStart"].push_back({{"target", "Level3Content"}, {"method", "setActive"}, {"arg", true}});
                 },
                 1, 0, 2}),
    [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

TEST(AutoplayRepeatTest, TheSameSeedPlaysTheSameRun) {
    const fs::path dir = TestWorld::makeTempDir("velstrand-autoplay-twice");
    for (const char* hands : {"", "--touch"}) {
        nlohmann::json reports[2];
        for (int i = 0; i < 2; ++i) {
            const fs::path report = dir / ("r" + std::to_string(i) + ".json");
            const RunResult r = runVelstrand(std::string("--headless --autoplay --seed 3 --max-seconds 600 --level 1 ") + hands +
                                             " --data-dir " + (dir / ("d" + std::to_string(i))).string() + " --report " + report.string());
            ASSERT_EQ(r.exitCode, 0) << r.output;
            reports[i] = readJson(report);
            fs::remove_all(dir / ("d" + std::to_string(i)));
        }
        for (const char* field : {"frames", "state_hash", "outcome", "score", "health", "bot", "targets_left"}) {
            EXPECT_EQ(reports[0][field], reports[1][field]) << field << ' ' << hands;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
