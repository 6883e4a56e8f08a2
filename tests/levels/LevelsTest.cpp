// Every level of the game, played end to end by the autoplay bot from its level button: each one is
// won well inside the time limit, and its content loads without the warnings that mean a level runs
// short of what it was built with (an agent off the navigation mesh, a patrol without a route, a sound
// missing from the sound table).

#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::runVelstrand;
using testing_support::TestWorld;

constexpr int kLevels = 10;

class LevelsTest : public ::testing::TestWithParam<int> {
protected:
    fs::path dir = TestWorld::makeTempDir("velstrand-level");
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(LevelsTest, TheBotWinsTheLevel) {
    const int level = GetParam();
    const fs::path report = dir / "report.json";
    const fs::path data = dir / "data";
    const RunResult r = runVelstrand("--headless --level " + std::to_string(level) +
                                     " --autoplay --seed 1 --max-seconds 600 --data-dir " + data.string() + " --report " +
                                     report.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.output;

    EXPECT_EQ(j["level"], level);
    EXPECT_EQ(j["outcome"], "success") << j.dump(2);
    EXPECT_EQ(j["panel"], "SuccessPnl");
    for (const char* kind : {"robots", "cars", "tanks", "jets"}) EXPECT_LE(j["targets_left"][kind].get<int>(), 0) << kind;
    EXPECT_LT(j["simulated_seconds"].get<double>(), 600.0);
    EXPECT_EQ(j["bot"]["outcome"], "success");

    std::ifstream logFile(data / "velstrand.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        for (const char* warning : {"is not on the navigation mesh", "has no route", "no sfx found with name"}) {
            EXPECT_EQ(line.find(warning), std::string::npos) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
