// The whole game against hostile ad configuration servers on loopback: one that stalls, one that
// answers 100 MiB, one that answers broken XML, one whose promotion pictures are broken (not a PNG,
// cut short, a redirect to a file, too wide, 100 MiB), and one that redirects to another scheme. Each time the game
// keeps its frames, applies nothing broken, says what went wrong in one line and plays on: the bot plays from the main
// menu, where the configuration is fetched, through the level selection into level 1 and wins it, and `--level 1
// --autoplay` with the hostile host kept in the preferences still wins.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/Prefs.h"
#include "platform/data/Image.h"
#include "support/Emulation.h"
#include "support/LoopbackServer.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::LoopbackServer;
using testing_support::TestWorld;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDocument = "/AdsXML/com.Quenmark.velstrand.xml";

std::string png(std::uint8_t shade, int width = 6, int height = 3) {
    engine::Texture t;
    t.width = width;
    t.height = height;
    t.rgba.assign(static_cast<std::size_t>(width) * height * 4, shade);
    auto bytes = engine::Image::encodePng(t);
    return std::string(bytes.begin(), bytes.end());
}

std::string exampleDocument() {
    std::ifstream in(fs::path(VELSTRAND_ASSETS_DIR) / "AdsXML" / "com.Quenmark.velstrand.xml");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The example document with its promotion entries replaced by `storeLinks` and `imageLinks`.
std::string documentWithPromotion(const std::string& storeLinks, const std::string& imageLinks) {
    std::string doc = exampleDocument();
    for (auto [attribute, value] :
         {std::pair<std::string, std::string>{"storeLink=\"", storeLinks}, {"imgLinks=\"", imageLinks}}) {
        const auto at = doc.find(attribute);
        const auto end = doc.find('"', at + attribute.size());
        doc.replace(at + attribute.size(), end - at - attribute.size(), value);
    }
    return doc;
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

struct Hostile {
    std::string name;
    std::function<void(LoopbackServer&)> setUp;
    std::string line;  ///< what the game says, once
    enum class Applied { Offline, Nothing, Document } applied;
};

const std::vector<Hostile>& hostileServers() {
    static const std::vector<Hostile> servers = {
        {"Stall", [](LoopbackServer& s) { s.stall(kDocument); }, "/AdsXML/com.Quenmark.velstrand.xml timed out",
         Hostile::Applied::Offline},
        {"HundredMiB", [](LoopbackServer& s) { s.chunked(kDocument, 100u << 20); },
         "refused: larger than the limit of 1048576 bytes", Hostile::Applied::Offline},
        {"BrokenXml",
         [](LoopbackServer& s) {
             const std::string doc = exampleDocument();
             s.serve(kDocument, doc.substr(0, doc.find("AdmobBannerAdUnitID")), "text/xml");
         },
         "Ad configuration not applied: XML error", Hostile::Applied::Nothing},
        {"RedirectToAnotherScheme", [](LoopbackServer& s) { s.redirect(kDocument, "file:///etc/passwd"); },
         "refused: only http and https are followed", Hostile::Applied::Offline},
        {"BrokenPromotionPng",
         [](LoopbackServer& s) {
             const std::string good = png(90);
             s.serve("/promo/Garbage.png", "\x89PNG\r\n\x1a\n this is not a picture", "image/png");
             s.serve("/promo/Cut.png", good.substr(0, good.size() / 2), "image/png");
             s.redirect("/promo/Elsewhere.png", "file:///etc/passwd");
             // Wider than a promotion picture may be: its cache would be encoded on the main thread.
             s.serve("/promo/Wide.png", png(90, 1500, 20), "image/png");
             s.chunked("/promo/Flood.png", 100u << 20);
             s.serve(kDocument,
                     documentWithPromotion("https://example.org/a,https://example.org/b,https://example.org/c,"
                                           "https://example.org/d,https://example.org/e",
                                           s.url("/promo/Garbage.png") + "," + s.url("/promo/Cut.png") + "," +
                                               s.url("/promo/Elsewhere.png") + "," + s.url("/promo/Wide.png") + "," +
                                               s.url("/promo/Flood.png")),
                     "text/xml");
         },
         "gave no picture", Hostile::Applied::Document},
    };
    return servers;
}

struct HostileServerTest : ::testing::TestWithParam<Hostile> {
    fs::path dir = TestWorld::makeTempDir("velstrand-hostile");
    LoopbackServer server;

    void SetUp() override { GetParam().setUp(server); }
    void TearDown() override { fs::remove_all(dir); }

    nlohmann::json report() const {
        std::ifstream in(dir / "r.json");
        return nlohmann::json::parse(in);
    }
    testing_support::RunResult run(const std::string& args, const std::string& environment = {}) {
        return testing_support::runVelstrand("--data-dir " + (dir / "data").string() + " --ad-config-host " +
                                                 server.host() + " --report " + (dir / "r.json").string() + " " + args,
                                             environment);
    }
    engine::Prefs prefs() const { return engine::Prefs(dir / "data" / "prefs.sqlite"); }
};

TEST_P(HostileServerTest, TheGameAppliesNothingBrokenSaysSoOnceAndPlaysOn) {
    const Hostile& h = GetParam();
    // The main menu (the configuration), Play, level 1, played by the bot.
    const auto r = run("--headless --autoplay --max-seconds 60");
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    EXPECT_EQ(server.hits(kDocument), 1) << "one request per start, no retry";
    EXPECT_EQ(count(r.output, h.line), h.applied == Hostile::Applied::Document ? 2 : 1) << r.output.substr(0, 4000);

    const auto rep = report();
    ASSERT_TRUE(rep["bot"]["levels"].is_array() && !rep["bot"]["levels"].empty()) << rep.dump(2);
    EXPECT_EQ(rep["bot"]["levels"][0]["level"], 1) << rep["bot"].dump(2);
    EXPECT_EQ(rep["bot"]["levels"][0]["outcome"], "success") << "level 1 ran to its end and was won";
    ASSERT_TRUE(rep["progress"].is_object()) << rep.dump(2);
    EXPECT_EQ(rep["progress"]["stars"][0], 3);
    EXPECT_EQ(rep["progress"]["unlocked"][1], true);

    const auto& slots = rep["ads"]["slots"];
    ASSERT_EQ(slots.size(), 5u) << rep["ads"].dump(2);
    EXPECT_EQ(rep["ads"]["no_internet"], false);
    switch (h.applied) {
        case Hostile::Applied::Offline:
            // The download failed: the offline configuration, never anything from the hostile answer.
            for (const auto& slot : slots) {
                ASSERT_EQ(slot["interstitial"].size(), 4u) << slot.dump();
                for (const auto& v : slot["interstitial"])
                    EXPECT_TRUE(v.get<int>() >= 0 && v.get<int>() <= 4) << slot.dump();
            }
            EXPECT_EQ(slots[3]["rewarded"], nlohmann::json::parse("[0, 1, 2]"));
            EXPECT_EQ(count(r.output, "\nError\n"), 1);
            break;
        case Hostile::Applied::Nothing:
            for (const auto& slot : slots) {
                EXPECT_EQ(slot["interstitial"], nullptr) << slot.dump();
                EXPECT_EQ(slot["rewarded"], nullptr) << slot.dump();
                EXPECT_EQ(slot["native"], nullptr) << slot.dump();
            }
            EXPECT_FALSE(prefs().hasKey("ID_0")) << "no identifier of a broken document is saved";
            break;
        case Hostile::Applied::Document:
            EXPECT_EQ(slots[0]["interstitial"], nlohmann::json::parse("[2, 1, 3]"));
            EXPECT_EQ(prefs().getString("ID_0"), "local-mobile-interstitial");
            EXPECT_EQ(count(r.output, "refused: only http and https are followed"), 1)
                << "the picture that redirects to a file";
            EXPECT_EQ(count(r.output, "is 1500 x 20 pixels, over the limit of 1024 x 1024"), 1);
            EXPECT_EQ(count(r.output, "Flood.png refused: larger than the limit of 8388608 bytes"), 1);
            break;
    }
    // No picture from a hostile answer is cached, so the pop-up has none to show.
    auto p = prefs();
    for (int n = 0; n < 5; ++n) EXPECT_EQ(p.getString("ImageName_" + std::to_string(n)), "") << n;
    std::error_code ec;
    EXPECT_TRUE(!fs::exists(dir / "data" / "promo", ec) || fs::is_empty(dir / "data" / "promo", ec));

    // The bot's game in the same data folder, the hostile host still set.
    const auto bot = run("--headless --level 1 --autoplay --max-seconds 600");
    ASSERT_EQ(bot.exitCode, 0) << bot.output.substr(0, 4000);
    EXPECT_EQ(report()["outcome"], "success") << report().dump(2);
}

INSTANTIATE_TEST_SUITE_P(Servers, HostileServerTest, ::testing::ValuesIn(hostileServers()),
                         [](const auto& info) { return info.param.name; });

// In a window the main thread never waits on the network: the frames keep coming while the server
// stalls or floods, and the game quits at once at the end of its run, a download still in flight.
struct HostileWindowTest : HostileServerTest {};

TEST_P(HostileWindowTest, TheMainMenuKeepsItsFramesAndQuitsOnTime) {
    if (testing_support::kEmulated) {
        GTEST_SKIP() << "under an emulator a main-menu frame drawn by softpipe takes seconds, as long as the stalled "
                        "frame this test looks for: frame rates are checked on native builds only";
    }
    const auto start = std::chrono::steady_clock::now();
    // Low quality: what is measured is the wait on the network, not the software rasteriser's shading.
    const auto r = run("--scene MainMenu --max-seconds 5 --quality low", "SDL_VIDEODRIVER=offscreen");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.exitCode == 2 && r.output.find("no display") != std::string::npos)
        GTEST_SKIP() << "no offscreen video driver: " << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    EXPECT_EQ(server.hits(kDocument), 1);
    const auto rep = report();
    ASSERT_TRUE(rep.contains("fps") && rep.contains("frame_ms_max")) << rep.dump(2);
    // Generous bounds: a frame that waited for the stalled download would take 30 s, the flood seconds.
    EXPECT_GT(rep["fps"].get<double>(), 5.0) << rep.dump(2);
    EXPECT_LT(rep["frame_ms_max"].get<double>(), 3000.0) << rep.dump(2);
    EXPECT_LT(wall, 25.0) << "the run ends without waiting out the download";
}

std::vector<Hostile> windowServers() {
    std::vector<Hostile> out;
    for (const Hostile& h : hostileServers()) {
        if (h.name == "Stall" || h.name == "HundredMiB" || h.name == "BrokenPromotionPng") out.push_back(h);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Servers, HostileWindowTest, ::testing::ValuesIn(windowServers()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
