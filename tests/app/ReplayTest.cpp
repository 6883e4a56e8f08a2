// --record writes a run's options, script and input; --replay takes the same steps and reports the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::runVelstrand;

// The physics demo's camera moves by the virtual axes the script sets through its VirtualInput; the
// walker and the crate move on their own. The report's state hash covers every object's pose.
constexpr const char* kScript = R"([
  {"at": 0.5, "target": "Main Camera", "component": "VirtualInput", "method": "setHorizontal", "arg": 1},
  {"at": 1.0, "target": "Main Camera", "component": "VirtualInput", "method": "setVertical", "arg": -0.5},
  {"at": 2.0, "target": "Main Camera", "component": "VirtualInput", "method": "releaseAll"}
])";

class ReplayTest : public ::testing::Test {
protected:
    fs::path dir = testing_support::TestWorld::makeTempDir("velstrand-replay");
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    nlohmann::json readJson(const std::string& name) const {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in);
    }
    void writeJson(const std::string& name, const nlohmann::json& j) const { std::ofstream(dir / name) << j.dump(); }
    // Each run gets a fresh data folder, as the recorded run had.
    RunResult replay(const std::string& recording, const std::string& report) const {
        return runVelstrand("--replay " + path(recording) + " --data-dir " + path(report + ".data") + " --report " +
                            path(report));
    }
};

TEST_F(ReplayTest, ReplayReportsWhatTheRecordedRunReported) {
    std::ofstream(dir / "script.json") << kScript;
    const RunResult recorded = runVelstrand("--headless --scene PhysicsDemo --max-seconds 3 --seed 7 --script " +
                                            path("script.json") + " --data-dir " + path("data") + " --record " +
                                            path("run.rec") + " --report " + path("recorded.json"));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const nlohmann::json recording = readJson("run.rec");
    EXPECT_EQ(recording["options"]["seed"], 7);
    EXPECT_EQ(recording["options"]["scene"], "PhysicsDemo");
    ASSERT_EQ(recording["input"]["events"].size(), 3u) << recording["input"].dump();
    EXPECT_EQ(recording["input"]["events"][0]["frame"], 31) << "the action due at 0.5 s is seen by frame 31";

    const RunResult replayed = replay("run.rec", "replayed.json");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(readJson("replayed.json"), readJson("recorded.json"));

    // The tape, not the script, gives the replay its input: without the tape's events the camera stays.
    nlohmann::json stripped = recording;
    stripped["input"]["events"] = nlohmann::json::array();
    writeJson("stripped.rec", stripped);
    ASSERT_EQ(replay("stripped.rec", "stripped.json").exitCode, 0);
    const nlohmann::json strippedReport = readJson("stripped.json");
    EXPECT_EQ(strippedReport["frames"], readJson("recorded.json")["frames"]);
    EXPECT_NE(strippedReport["state_hash"], readJson("recorded.json")["state_hash"]);
}

// The bot plays the first level to its outcome and ends the run there; the replay gets there too, with
// the same bot counters (the bot presses buttons itself, so the replay runs it on the tape's input),
// the human-limited bot too (its limits and their seed come back from the recording).
TEST_F(ReplayTest, AnAutoplayedLevelReplaysToTheSameOutcome) {
    for (const std::string bot : {"--autoplay", "--autoplay --human --seed 5"}) {
        SCOPED_TRACE(bot);
        const RunResult recorded =
            runVelstrand("--headless --level 1 " + bot + " --offline --max-seconds 60 --data-dir " + path("data") +
                         " --record " + path("bot.rec") + " --report " + path("bot.json"));
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        const nlohmann::json report = readJson("bot.json");
        ASSERT_EQ(report["outcome"], "success") << report.dump();
        EXPECT_EQ(report["bot"]["human"], bot.find("--human") != std::string::npos);
        EXPECT_FALSE(readJson("bot.rec")["input"]["events"].empty()) << "the bot's stick and keys are on the tape";

        const RunResult replayed = replay("bot.rec", "bot-replayed.json");
        ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
        EXPECT_EQ(readJson("bot-replayed.json"), report);
        std::filesystem::remove_all(path("data"));  // each run starts from a fresh data folder
        std::filesystem::remove_all(path("bot-replayed.json.data"));
    }
}

TEST_F(ReplayTest, BadRecordingsStopTheRunWithTheReason) {
    const nlohmann::json good = {
        {"velstrand_recording", 1},
        {"options", {{"seed", 1}, {"scene", "PhysicsDemo"}, {"assets", ""}, {"headless", true}, {"max_seconds", 1}}},
        {"script", nullptr},
        {"input", {{"frame_times", {{60, 0.0166}}}, {"events", nlohmann::json::array()}}}};
    struct Case {
        const char* what;
        nlohmann::json recording;
        const char* message;
    };
    std::vector<Case> cases = {
        {"a play script", nlohmann::json::array(), "not a recording"},
        {"another version", good, "a recording of another version"},
        {"an unknown event", good, "event 0: unknown kind \"joystick\""},
        {"events out of order", good, "event 1: frames must not go back"},
        {"a frame count gone wild", good, "too many frames"},
    };
    cases[1].recording["velstrand_recording"] = 2;
    cases[2].recording["input"]["events"] = {{{"frame", 1}, {"kind", "joystick"}}};
    cases[3].recording["input"]["events"] = {{{"frame", 5}, {"kind", "clear"}, {"source", "a"}},
                                             {{"frame", 4}, {"kind", "clear"}, {"source", "a"}}};
    cases[4].recording["input"]["frame_times"] = {{1ull << 60, 0.0166}};
    for (const Case& c : cases) {
        writeJson("bad.rec", c.recording);
        const RunResult r = replay("bad.rec", "bad.json");
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
    }
    // A device that never ends is read only up to the size limit.
    const RunResult endless = runVelstrand("--replay /dev/zero --data-dir " + path("zero.data"));
    EXPECT_EQ(endless.exitCode, 1);
    EXPECT_NE(endless.output.find("/dev/zero: a recording is at most 128 MiB"), std::string::npos) << endless.output;
}

}  // namespace
