// The first level played headless from the binary: the player is put next to the robot camp and the
// car depot, the enemies engage and fight, then every enemy is killed through its health.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

// Counts whole lines only: a line with anything before or after the text does not match.
int occurrences(const std::string& text, const std::string& line) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) n += l == line ? 1 : 0;
    return n;
}

TEST(LevelAssault, EnemiesEngageFightAndDieAndTheLevelSucceeds) {
    // The data folder, the log and the report all go in here, so the run starts without saved
    // progress and leaves other folders alone.
    const auto dir = testing_support::TestWorld::makeTempDir("velstrand-assault");
    const auto report = dir / "report.json";
    const auto r = testing_support::runVelstrand(
        "--headless --level 1 --max-seconds 30 --data-dir " + (dir / "data").string() + " --script " +
        testing_support::fixture("enemies/scripts/Level1Assault.json").string() + " --report " + report.string());
    // Stops here if the run failed, since the report and the log may then be absent.
    ASSERT_EQ(r.exitCode, 0) << r.output;

    nlohmann::json j;
    std::ifstream(report) >> j;
    EXPECT_EQ(j["outcome"], "success") << j.dump(2);
    // At most zero rather than equal, so a counter that went below zero still passes.
    for (const char* kind : {"robots", "cars", "tanks", "jets"}) EXPECT_LE(j["targets_left"][kind].get<int>(), 0) << kind;
    EXPECT_GT(j["level_score"].get<int>(), 0);
    EXPECT_LT(j["health"].get<float>(), 100.f) << "the player was hit";

    std::ifstream logFile(dir / "data" / "velstrand.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Lower bounds, as a robot can see and chase the player more than once. Deaths are counted
    // exactly, 3 + 2.
    EXPECT_GE(occurrences(log, "FPS detected"), 3) << "the robots saw the player";
    EXPECT_GE(occurrences(log, "following"), 3) << "every robot gave chase";
    EXPECT_GE(occurrences(log, "AICotroller attack"), 1) << "the robots released attacks";
    EXPECT_EQ(occurrences(log, "Enemy Dead"), 5) << "the three robots of the plaza and the two that came later";
    // Not reached after a failed run, whose folder therefore stays for inspection.
    std::filesystem::remove_all(dir);
}

}  // namespace
