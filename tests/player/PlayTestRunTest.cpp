// The game binary runs the shipped game scene from a play-test script that presses the virtual keys:
// a homing rocket hits the target dummy, the robot transforms into the jet, boosts, and lands again.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

using testing_support::runVelstrand;

nlohmann::json runScript(double seconds, const std::filesystem::path& dir) {
    const auto report = dir / ("report-" + std::to_string(static_cast<int>(seconds * 10)) + ".json");
    const auto r = runVelstrand("--headless --scene MainScene --data-dir " + (dir / "data").string() +
                                " --max-seconds " + std::to_string(seconds) + " --script " +
                                testing_support::fixture("player/HomingRocketAndFlight.json").string() + " --report " +
                                report.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(PlayTestRunTest, RocketTransformBoostAndLanding) {
    const auto dir = testing_support::TestWorld::makeTempDir("velstrand-playtest");

    const nlohmann::json flying = runScript(8.8, dir);  // the sequence ended at about 8.1 s
    ASSERT_TRUE(flying.is_object());
    EXPECT_EQ(flying["form"], 2);
    EXPECT_LT(flying["target_dummies"][0]["health"].get<float>(), 200.f) << "the homing rocket hit the dummy";
    EXPECT_NEAR(flying["player"]["ground_distance"].get<float>(), 5.f, 0.1f);

    const nlohmann::json landed = runScript(17.0, dir);
    ASSERT_TRUE(landed.is_object());
    EXPECT_EQ(landed["form"], 0);
    const auto& at = landed["player"]["position"];
    EXPECT_NEAR(at[1].get<float>(), 0.f, 0.3f) << "back on the ground";
    EXPECT_GT(at[2].get<float>(), 25.f) << "the boost carried the jet forward";
    EXPECT_FALSE(landed["player"]["transforming"].get<bool>());
    std::filesystem::remove_all(dir);
}

}  // namespace
