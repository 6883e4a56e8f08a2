// Every level of the game scene's level table is won by the autoplay bot, headless, with a fixed seed,
// within 600 simulated seconds: by keys and clicks, and by the touch screen alone; and with a person's
// limits (--human) for most of several seeds. Its content loads
// without the warnings that mean a level runs short of what it was built with (an agent off the
// navigation mesh, a patrol without a route, a sound missing from the sound table).

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

struct LevelRun {
    int level;
    bool touch;
};
void PrintTo(const LevelRun& r, std::ostream* os) {
    *os << "level " << r.level << (r.touch ? " by touch" : " by keys");
}

// One run per level of MainScene's table and per kind of hands: a level added to the table is tested too.
std::vector<LevelRun> levelRuns() {
    std::ifstream in(fs::path(VELSTRAND_ASSETS_DIR) / "scenes" / "MainScene.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    std::size_t levels = 0;
    if (scene.is_object()) {
        for (const auto& o : scene.value("objects", nlohmann::json::array())) {
            for (const auto& c : o.value("components", nlohmann::json::array())) {
                if (c.value("type", "") == "GameManager") levels = c.value("levels", nlohmann::json::array()).size();
            }
        }
    }
    std::vector<LevelRun> runs;
    for (std::size_t i = 1; i <= levels; ++i) {
        runs.push_back({static_cast<int>(i), false});
        runs.push_back({static_cast<int>(i), true});
    }
    return runs;
}

class BotWinsLevelTest : public ::testing::TestWithParam<LevelRun> {
protected:
    fs::path dir = testing_support::TestWorld::makeTempDir("velstrand-level");
    void TearDown() override { fs::remove_all(dir); }
};

TEST(BotWinsLevelTableTest, TheGameSceneHasLevels) {
    EXPECT_GE(levelRuns().size(), 6u) << "MainScene's level table was not read";
}

TEST_P(BotWinsLevelTest, TheBotWinsItAndTheRunEndsAtTheSuccessPanel) {
    const LevelRun& run = GetParam();
    const fs::path report = dir / "report.json";
    const auto r = testing_support::runVelstrand(
        "--headless --autoplay --seed 7 --max-seconds 600 --level " + std::to_string(run.level) +
        (run.touch ? " --touch" : "") + " --data-dir " + (dir / "data").string() + " --report " + report.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(report);
    const nlohmann::json rep = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(rep.is_object()) << r.output;
    EXPECT_EQ(rep["level"], run.level);
    EXPECT_EQ(rep["outcome"], "success") << rep.dump(2);
    EXPECT_EQ(rep["panel"], "SuccessPnl");
    for (const char* kind : {"robots", "cars", "tanks", "jets"})
        EXPECT_LE(rep["targets_left"][kind].get<int>(), 0) << kind;
    EXPECT_LT(rep["simulated_seconds"].get<double>(), 600.0) << "the run ends when the outcome panel shows";
    const nlohmann::json& bot = rep["bot"];
    EXPECT_EQ(bot["hands"], run.touch ? "touch" : "keys");
    EXPECT_EQ(bot["levels"].size(), 1u);
    EXPECT_EQ(bot["levels"][0]["outcome"], "success");
    EXPECT_GE(bot["fire"].get<int>(), 1);

    std::ifstream logFile(dir / "data" / "velstrand.log");
    std::istringstream lines(std::string((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>()));
    for (std::string line; std::getline(lines, line);) {
        for (const char* warning : {"is not on the navigation mesh", "has no route", "no sfx found with name"}) {
            EXPECT_EQ(line.find(warning), std::string::npos) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BotWinsLevelTest, ::testing::ValuesIn(levelRuns()),
                         [](const ::testing::TestParamInfo<LevelRun>& i) {
                             return "Level" + std::to_string(i.param.level) + (i.param.touch ? "Touch" : "Keys");
                         });

// With a person's limits the bot loses now and then; the first levels are won for nearly every seed,
// the later ones for at least half (scripts/human_table measures the share over ten seeds).
class HumanBotWinsLevelTest : public ::testing::TestWithParam<int> {
protected:
    fs::path dir = testing_support::TestWorld::makeTempDir("velstrand-human");
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(HumanBotWinsLevelTest, MostSeedsWinIt) {
    const int level = GetParam();
    constexpr int kSeeds = 4;
    const int needed = level <= 3 ? kSeeds - 1 : kSeeds / 2;
    int won = 0;
    std::string lost;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const fs::path report = dir / ("report" + std::to_string(seed) + ".json");
        const auto r = testing_support::runVelstrand("--headless --autoplay --human --seed " + std::to_string(seed) +
                                                     " --max-seconds 600 --level " + std::to_string(level) +
                                                     " --data-dir " + (dir / ("data" + std::to_string(seed))).string() +
                                                     " --report " + report.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(report);
        const nlohmann::json rep = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(rep.is_object()) << r.output;
        EXPECT_EQ(rep["bot"]["human"], true);
        if (rep["outcome"] == "success") ++won;
        else lost += " " + std::to_string(seed) + " (" + rep["outcome"].dump() + ")";
    }
    EXPECT_GE(won, needed) << "seeds lost:" << lost;
}

INSTANTIATE_TEST_SUITE_P(Table, HumanBotWinsLevelTest,
                         ::testing::Range(1, static_cast<int>(levelRuns().size() / 2) + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
