// A level recorded on one architecture replays on the other to the same end: each recording in
// fixtures/levels/replay/ (the bot's run of a level, made with --record on x86-64 and on aarch64 under
// qemu) is replayed here and must reach the outcome, score and frame count it reached when recorded,
// with the player within a millimetre of where it stood. The state hash is compared where the physics
// and navigation libraries were built alike, which for Debian's packages means on the same
// architecture: arm64's Bullet and Recast/Detour fuse multiply-adds and amd64's do not.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

#if defined(__aarch64__)
constexpr const char* kArchitecture = "aarch64";
#elif defined(__x86_64__)
constexpr const char* kArchitecture = "x86_64";
#else
constexpr const char* kArchitecture = "other";
#endif

const fs::path kFixtures = fs::path(VELSTRAND_FIXTURES_DIR) / "levels" / "replay";

// Each recording NAME.rec sits beside NAME.json: the architecture it was made on and what the recorded
// run's report said.
std::vector<std::string> recordings() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kFixtures)) {
        if (entry.path().extension() == ".rec") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

class CrossArchitectureReplayTest : public ::testing::TestWithParam<std::string> {
protected:
    fs::path dir = testing_support::TestWorld::makeTempDir("velstrand-cross-replay");
    void TearDown() override { fs::remove_all(dir); }
};

TEST(CrossArchitectureReplayFixturesTest, BothArchitecturesHaveARecording) {
    std::vector<std::string> made;
    for (const std::string& name : recordings())
        made.push_back(readJson(kFixtures / (name + ".json")).value("architecture", ""));
    EXPECT_NE(std::find(made.begin(), made.end(), "x86_64"), made.end());
    EXPECT_NE(std::find(made.begin(), made.end(), "aarch64"), made.end());
}

TEST_P(CrossArchitectureReplayTest, TheReplayEndsWhereTheRecordedRunEnded) {
    const nlohmann::json recorded = readJson(kFixtures / (GetParam() + ".json"));
    ASSERT_TRUE(recorded.is_object()) << GetParam() << ".json is not JSON";
    const fs::path report = dir / "report.json";
    const auto r =
        testing_support::runVelstrand("--replay " + (kFixtures / (GetParam() + ".rec")).string() + " --data-dir " +
                                      (dir / "data").string() + " --report " + report.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json replayed = readJson(report);
    ASSERT_TRUE(replayed.is_object()) << r.output;

    const std::string madeOn = recorded.at("architecture");
    SCOPED_TRACE("recorded on " + madeOn + ", replayed on " + kArchitecture);
    const nlohmann::json& want = recorded.at("report");
    for (const char* field : {"outcome", "score", "level_score", "frames", "targets_left", "form"}) {
        EXPECT_EQ(replayed.value(field, nlohmann::json()), want.at(field)) << field;
    }
    const nlohmann::json& at = replayed.at("player").at("position");
    const nlohmann::json& wantAt = want.at("player").at("position");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_LE(std::abs(at.at(i).get<double>() - wantAt.at(i).get<double>()), 1e-3) << "player position " << i;
    }
    if (madeOn == kArchitecture) {
        EXPECT_EQ(replayed.at("state_hash"), want.at("state_hash"));
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, CrossArchitectureReplayTest, ::testing::ValuesIn(recordings()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
