// The game binary against a real configuration server on loopback, and offline.

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Prefs.h"
#include "platform/data/Image.h"
#include "support/LoopbackServer.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::LoopbackServer;
using testing_support::TestWorld;

namespace {

// Runs the real game binary as a separate process. Each test has a temporary directory that holds
// the game's data and its report, and TearDown removes both, so no preferences pass from one test
// to the next.
struct BinaryFixture : ::testing::Test {
    std::filesystem::path dir = TestWorld::makeTempDir("velstrand-ads");
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Valid only after a run() that wrote the report: parsing a missing or incomplete file throws,
    // which fails the test.
    nlohmann::json report() const {
        std::ifstream in(dir / "r.json");
        return nlohmann::json::parse(in);
    }
    testing_support::RunResult run(const std::string& args) {
        // Adds a limit of three seconds unless the caller brings its own, so that no run goes on
        // without end and the option is not given twice.
        const std::string seconds = args.find("--max-seconds") == std::string::npos ? " --max-seconds 3" : "";
        return testing_support::runVelstrand("--headless --data-dir " + (dir / "data").string() + seconds +
                                             " --report " + (dir / "r.json").string() + " " + args);
    }
    // Counts occurrences of the text anywhere in the output, not whole lines; a caller who wants a
    // whole line puts the line breaks into `line`. The text must not be empty, because the search
    // position would then never advance.
    int lines(const std::string& output, const std::string& line) {
        int n = 0;
        std::size_t at = 0;
        while ((at = output.find(line, at)) != std::string::npos) {
            ++n;
            at += line.size();
        }
        return n;
    }
};

std::string png(std::uint8_t shade) {
    engine::Texture t;
    t.width = 6;
    t.height = 3;
    // All four channels of the 6 by 3 picture get the same value. PNG is lossless, so the first
    // byte of the decoded file tells which picture was served.
    t.rgba.assign(6 * 3 * 4, shade);
    auto bytes = engine::Image::encodePng(t);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST_F(BinaryFixture, TheGameAppliesTheServedDocument) {
    LoopbackServer server;
    server.serve("/promo/One.png", png(50), "image/png");
    server.serve("/promo/Two.png", png(150), "image/png");
    std::ifstream in(std::filesystem::path(VELSTRAND_ASSETS_DIR) / "AdsXML" / "com.Quenmark.velstrand.xml");
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The example document, with its image links pointing at this server.
    for (auto [from, to] : {std::pair<std::string, std::string>{"http://127.0.0.1:8000/AdsXML/promo/StarRally.png",
                                                                server.url("/promo/One.png")},
                            {"http://127.0.0.1:8000/AdsXML/promo/SkyGuard.png", server.url("/promo/Two.png")}}) {
        const auto at = doc.find(from);
        // Stops the test if the example document no longer has the link; otherwise the game would
        // ask another address for the picture.
        ASSERT_NE(at, std::string::npos);
        doc.replace(at, from.size(), to);
    }
    server.serve("/AdsXML/com.Quenmark.velstrand.xml", doc, "text/xml");

    const auto r = run("--ad-config-host " + server.host());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(server.hits("/AdsXML/com.Quenmark.velstrand.xml"), 1);

    const auto rep = report();
    ASSERT_TRUE(rep.contains("ads")) << rep.dump(2);
    const auto& ads = rep["ads"];
    EXPECT_EQ(ads["no_internet"], false);
    ASSERT_EQ(ads["slots"].size(), 5u);
    EXPECT_EQ(ads["slots"][0]["interstitial"], nlohmann::json::parse("[2, 1, 3]"));
    // Slot 3 has only rewarded and native lists and slot 0 only interstitials; a list that the
    // document does not set is reported as null, not as an empty array.
    EXPECT_EQ(ads["slots"][3]["interstitial"], nullptr);
    EXPECT_EQ(ads["slots"][3]["rewarded"], nlohmann::json::parse("[1, 0]"));
    EXPECT_EQ(ads["slots"][3]["native"], nlohmann::json::parse("[1]"));
    EXPECT_EQ(ads["slots"][0]["rewarded"], nullptr);
    EXPECT_TRUE(ads["shown"].contains("interstitial"));

    // Opened only after the process has ended, so this reads what the game really left on disk.
    engine::Prefs prefs(dir / "data" / "prefs.sqlite");
    EXPECT_EQ(prefs.getString("ID_0"), "local-mobile-interstitial");
    EXPECT_EQ(prefs.getString("ID_12"), "local-chartboost-signature");
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(prefs.hasKey("ID_" + std::to_string(i))) << i;
    // The saved name is the last part of the image link, and the picture is cached in the promo
    // directory under that name.
    EXPECT_EQ(prefs.getString("ImageName_0"), "One.png");
    EXPECT_EQ(prefs.getString("ImageName_1"), "Two.png");
    const auto cached = engine::Image::decodeFile(dir / "data" / "promo" / "Two.png");
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->width, 6);
    // 150 is the shade of Two.png; 50 would mean that the two pictures were mixed up.
    EXPECT_EQ(cached->rgba[0], 150);
}

// The script plays through the game by itself, so the run brings its own limit of 28 seconds,
// which replaces the default of three in run().
TEST_F(BinaryFixture, ARewardedVideoWatchedForTheSkipRecordsTheFailedLevelAsCompleted) {
    LoopbackServer server;
    std::ifstream in(std::filesystem::path(VELSTRAND_ASSETS_DIR) / "AdsXML" / "com.Quenmark.velstrand.xml");
    server.serve("/AdsXML/com.Quenmark.velstrand.xml",
                 std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "text/xml");
    // Main menu, level 1, two failures (an interstitial on the restart button in between), then the
    // skip button and its rewarded video watched to the end.
    const auto r = run("--ad-config-host " + server.host() + " --max-seconds 28 --script " +
                       testing_support::fixture("ads/skip_level_with_video.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto rep = report();
    EXPECT_EQ(rep["ads"]["shown"]["rewarded"], 1);
    EXPECT_EQ(rep["ads"]["shown"]["interstitial"], 1);
    // The line breaks on both sides make this match a whole line, so a longer line that contains
    // the word does not count.
    EXPECT_EQ(lines(r.output, "\nSkipLevel\n"), 1);
    ASSERT_TRUE(rep["progress"].is_object()) << rep.dump(2);
    // Index 0 is level 1, the one that was failed: skipping it records three stars and unlocks the
    // next level at index 1.
    EXPECT_EQ(rep["progress"]["stars"][0], 3);
    EXPECT_EQ(rep["progress"]["unlocked"][1], true);
}

TEST_F(BinaryFixture, OfflineTheGameRunsWithoutAdsAndSaysSoOnce) {
    LoopbackServer server;
    // The document is there to be fetched, so zero hits below show that the game did not ask, not
    // that it asked in vain.
    server.serve("/AdsXML/com.Quenmark.velstrand.xml", "<Cfg/>", "text/xml");
    const auto r = run("--offline --ad-config-host " + server.host());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(lines(r.output, "Internet Not Available..."), 1);
    EXPECT_EQ(server.hits("/AdsXML/com.Quenmark.velstrand.xml"), 0);
    const auto ads = report()["ads"];
    EXPECT_EQ(ads["no_internet"], true);
    for (const auto& slot : ads["slots"]) EXPECT_EQ(slot["interstitial"], nullptr);
    EXPECT_EQ(ads["shown"]["interstitial"], 0);
    EXPECT_EQ(ads["shown"]["rewarded"], 0);
    EXPECT_EQ(ads["shown"]["banner"], 0);
}

// The text has a path and a query after the name, as in the cases that configurationUrl() refuses.
// Here the run itself must end with an error, so no report is read.
TEST_F(BinaryFixture, AHostThatIsNotAHostIsRefusedAtTheCommandLine) {
    const auto r = run("--ad-config-host 'evil.com/x?'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("expected HOST or HOST:PORT"), std::string::npos) << r.output;
}
