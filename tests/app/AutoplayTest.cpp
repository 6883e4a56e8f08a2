// The autoplay bot plays a level through the inputs a person has and ends the run at its outcome.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

using testing_support::RunResult;
using testing_support::runVelstrand;
using testing_support::TestWorld;

class AutoplayTest : public ::testing::TestWithParam<int> {
protected:
    std::filesystem::path dir = TestWorld::makeTempDir("velstrand-autoplay");
    void TearDown() override { std::filesystem::remove_all(dir); }

    nlohmann::json play(int level, const std::string& name) {
        const std::filesystem::path report = dir / (name + ".json");
        const RunResult r = runVelstrand("--headless --autoplay --seed 7 --max-seconds 600 --level " + std::to_string(level) +
                                         " --data-dir " + (dir / name).string() + " --report " + report.string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(report);
        return nlohmann::json::parse(in);
    }
};

TEST_P(AutoplayTest, TheBotWinsTheLevelAndStopsAtItsOutcome) {
    const int level = GetParam();
    const auto r = play(level, "run");
    EXPECT_EQ(r["level"], level);
    EXPECT_EQ(r["outcome"], "success");
    EXPECT_EQ(r["panel"], "SuccessPnl");
    EXPECT_EQ(r["targets_left"], (nlohmann::json{{"robots", 0}, {"cars", 0}, {"tanks", 0}, {"jets", 0}}));
    EXPECT_LT(r["simulated_seconds"].get<double>(), 600.0) << "the run ends when the outcome panel shows";
    const auto& bot = r["bot"];
    EXPECT_EQ(bot["outcome"], "success");
    EXPECT_EQ(bot["click"], 1) << "the briefing's OK, and no click on the success panel";
    EXPECT_GE(bot["walk"].get<int>(), 1);
    EXPECT_GE(bot["fire"].get<int>(), 1);
}

// Robots and cars on foot, tanks in the car, jets in the air.
INSTANTIATE_TEST_SUITE_P(Levels, AutoplayTest, ::testing::Values(1, 2, 3));

TEST(AutoplayRepeatTest, TheSameSeedPlaysTheSameRun) {
    const std::filesystem::path dir = TestWorld::makeTempDir("velstrand-autoplay-twice");
    nlohmann::json reports[2];
    for (int i = 0; i < 2; ++i) {
        const std::filesystem::path report = dir / ("r" + std::to_string(i) + ".json");
        const RunResult r = runVelstrand("--headless --autoplay --seed 3 --max-seconds 600 --level 1 --data-dir " +
                                         (dir / ("d" + std::to_string(i))).string() + " --report " + report.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(report);
        reports[i] = nlohmann::json::parse(in);
    }
    for (const char* field : {"frames", "state_hash", "outcome", "score", "health", "bot", "targets_left"}) {
        EXPECT_EQ(reports[0][field], reports[1][field]) << field;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
