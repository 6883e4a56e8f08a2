// The remote configuration: the list syntax and conversion, the host setting, and the Reader against a
// real HTTP server on loopback serving good, broken, oversized and stalling documents.

#include <filesystem>

#include "ads/AdsFixture.h"
#include "game/ads/AdmobInit.h"
#include "game/ads/Promo_Image.h"
#include "game/ads/Reader.h"
#include "platform/packages/adnet/MobileAds.h"
#include "platform/packages/adnet/QuickAds.h"
#include "platform/packages/adnet/VideoAds.h"
#include "support/LoopbackServer.h"

using ads_test::AdsFixture;
using game::AdsSequence;
using game::Reader;
using testing_support::LoopbackServer;

namespace {

// Turns an optional list of enum values into plain ints, so that expectations can be written as
// numbers. An unset list and a set but empty one both give an empty vector, so tests that care
// about the difference check the list itself with EXPECT_FALSE.
std::vector<int> numbers(const auto& list) {
    std::vector<int> out;
    if (list) {
        for (auto v : *list) out.push_back(static_cast<int>(v));
    }
    return out;
}

// Builds one self-closing IDs element with the full set of attributes that the tests rely on.
// Nothing is escaped: `extra` and `interstitialId` go in as they are, which lets a caller place an
// entity such as "&secret;" or a raw control byte in the document. `omit` drops the attribute of
// exactly that name.
std::string idsElement(const std::string& extra, const std::string& interstitialId = "int-1",
                       const std::string& omit = "") {
    std::vector<std::pair<std::string, std::string>> attrs = {
        {"MainMenu", "ADMOBINTERSTITIAL,UNITYADS"},
        {"OnSuccess", "UNITYADS"},
        {"OnFailure", "APPLOVININTERSTITIAL"},
        {"LoadingScene1", "CHARTBOOST"},
        {"onReward", "ADMOBREWARDEDVIDEO,UNITYADSREWARDEDVIDEO"},
        {"onNative", "AdmobNative"},
        {"AdmobInterstitialAdUnitID", interstitialId},
        {"AdmobRewardedVideoAdUnitID", "rew-1"},
        {"AdmobBannerAdUnitID", "ban-1"},
        {"AdmobNativeAdUnitID", "nat-1"},
        {"ApplovinID", "quick-1"},
        {"UnityadsAppID", "video-1"},
        {"StartappApplicationId", "start-1"},
        {"FacebookInterstitialUnitId", "fbi"},
        {"FacebookRewardedUnitId", "fbr"},
        {"FacebookNativeId", "fbn"},
        {"FacebookBannerId", "fbb"},
        {"ChartboostAppID", "cb-1"},
        {"ChartboostAppSignature", "cbs-1"},
    };
    // `extra` comes before the fixed attributes and is not checked against them, so passing
    // MainMenu="UNITYADS" here gives an element with two MainMenu attributes. The duplicate
    // attribute case depends on that.
    std::string s = "<IDs " + extra;
    for (const auto& [k, v] : attrs) {
        // The default `omit` is empty and equals none of the keys, so all attributes are written.
        if (k != omit) s += " " + k + "=\"" + v + "\"";
    }
    return s + "/>";
}

}  // namespace

// A value with n commas gives n + 1 pieces, empty ones included: "A,,B" gives three and "," gives
// two. The empty string therefore gives one empty piece, not an empty list. Blanks stay part of
// their piece, and this makes " UNITYADS" an unknown name in the conversion test below.
TEST(ListSyntax, SplitsAtEveryCommaWithoutTrimming) {
    struct Case {
        const char* value;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"ADMOBINTERSTITIAL,UNITYADS", {"ADMOBINTERSTITIAL", "UNITYADS"}},
        {"ADMOBINTERSTITIAL, UNITYADS", {"ADMOBINTERSTITIAL", " UNITYADS"}},
        {"", {""}},
        {"A,,B", {"A", "", "B"}},
        {",", {"", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Reader::splitList(c.value), c.pieces) << c.value;
}

// Each piece becomes one entry in each kind of list, so the result is as long as the split, and a
// name that the kind does not know becomes 0. "UNITYADS,,CHARTBOOST" gives 1, 0, 5 as
// interstitials, the empty piece being the 0, but 0, 0, 0 as rewarded videos and native ads.
TEST_F(AdsFixture, ListsConvertByExactMemberNames) {
    AdsSequence& s = makeSequencer();
    struct Case {
        const char* value;
        std::vector<int> interstitial, rewarded, native;
    };
    const Case cases[] = {
        {"ADMOBINTERSTITIAL,UNITYADS", {2, 1}, {0, 0}, {0, 0}},
        {"ADMOBINTERSTITIAL, UNITYADS", {2, 0}, {0, 0}, {0, 0}},  // the blank starts the second piece
        {"", {0}, {0}, {0}},
        {"EMPTY", {0}, {0}, {0}},                                // never -1
        {"admobinterstitial,Unityads", {0, 0}, {0, 0}, {0, 0}},  // letter case matters
        {"UNITYADS,,CHARTBOOST", {1, 0, 5}, {0, 0, 0}, {0, 0, 0}},
        {"FACEBOOKREWARDED,ADMOBREWARDEDVIDEO", {0, 0}, {2, 1}, {0, 0}},
        {"AdmobNative,FacebookNative", {0, 0}, {0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        const auto pieces = Reader::splitList(c.value);
        // The same pieces go through all three conversions, into slot 1 for interstitials and slot
        // 3 for the other two. The sequencer is shared by all cases, so every call has to replace
        // the slot's list: if it appended, the second case would already find four entries instead
        // of two.
        s.InspectorInterstitialAdsInit(pieces, 1);
        s.InspectorRewardAdsInit(pieces, 3);
        s.InspectorNativeAdsInit(pieces, 3);
        EXPECT_EQ(numbers(s.scenesArray[1].interstialScene->interstitialAndVideoDetails), c.interstitial) << c.value;
        EXPECT_EQ(numbers(s.scenesArray[3].rewardedScene->RewardedVideoDetails), c.rewarded) << c.value;
        EXPECT_EQ(numbers(s.scenesArray[3].nativeAdScene->NativeDetails), c.native) << c.value;
    }
}

// An empty result stands for a refused host. Ports 0 and 65536 lie just outside the valid range of
// 1 to 65535, and "host:" has no port after its colon. Characters that would move the request to
// another path, user or fragment ('/', '?', '@', '#') are refused instead of being escaped, while
// an IPv6 address is accepted in brackets.
TEST(ConfigHost, OnlyAHostAndAPortMakeTheUrl) {
    struct Case {
        const char* host;
        const char* url;
    };
    const Case cases[] = {
        {"127.0.0.1:8000", "http://127.0.0.1:8000/AdsXML/com.Quenmark.velstrand.xml"},
        {"ads.example.com", "http://ads.example.com/AdsXML/com.Quenmark.velstrand.xml"},
        {"[::1]:80", "http://[::1]:80/AdsXML/com.Quenmark.velstrand.xml"},
        {"", ""},
        {"evil.com/other?", ""},
        {"user@evil.com", ""},
        {"host:0", ""},
        {"host:65536", ""},
        {"host:", ""},
        {"host:80/x", ""},
        {"ho st", ""},
        {"-rf", ""},
        {"host#frag", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Reader::configurationUrl(c.host), c.url) << c.host;
}

// Adds a loopback server to the world. The server is a member and the world a base class, so the
// server is destroyed first. A test sets up its routes, calls start(), waits with configured(),
// and only then looks at the sequencer.
struct ReaderFixture : AdsFixture {
    LoopbackServer server;
    const std::string path{Reader::kPath};

    void serveDocument(const std::string& xml) { server.serve(path, xml, "text/xml"); }
    /// Loads a first scene with the game's sequencer-and-Reader template.
    void start(const std::string& host) {
        // The host goes into the preferences before the scene loads, because that is where the
        // Reader finds it. An empty host leaves the key unset.
        if (!host.empty()) prefs().setString(Reader::kHostKey, host);
        tw.loadJson(R"({"objects": [{"instance": "templates/AdsManager"}]})", "MainMenu");
        tw.step();
    }
    // Dereferences the global instance, so it may be called only after start() has created the
    // sequencer.
    AdsSequence& sequencer() { return *AdsSequence::instance.get(); }
    // Waits until the Reader has finished, not until it has succeeded: an "Error" line ends the
    // wait just as the line about the IDs elements does. A document that is refused for a missing
    // attribute passes too, so the expectations after the call must tell the outcomes apart.
    bool configured() {
        return stepUntil([&] { return count("Error") > 0 || tw.log().containsSubstring("IDs elements under"); });
    }
    bool offlineConfigured() {
        return stepUntil(
            [&] { return tw.log().contains("Saved identifiers applied; interstitial adapter: AdmobInit"); });
    }
};

TEST_F(ReaderFixture, TheLastIdsElementIsInForceAndStartsTheNetworksAgain) {
    // The body need not decode as a picture, since this test only counts the requests for it.
    server.serve("/promo/a.png", "not a picture");
    serveDocument(
        "<Cfg>" + idsElement(R"(storeLink="https://s/a" imgLinks=")" + server.url("/promo/a.png") + "\"", "first") +
        "<Other/>" + idsElement(R"(storeLink="https://s/a" imgLinks=")" + server.url("/promo/a.png") + "\"", "second") +
        "</Cfg>");
    start(server.host());
    ASSERT_TRUE(configured());
    AdsSequence& s = sequencer();
    EXPECT_FALSE(s.NoInternet);
    // The numbers follow from idsElement(): MainMenu "ADMOBINTERSTITIAL,UNITYADS" gives 2, 1 in
    // slot 0, and LoadingScene1 "CHARTBOOST" gives 5 in slot 4. In the rewarded list
    // UNITYADSREWARDEDVIDEO is 0, the same number that an unknown name gets.
    EXPECT_EQ(numbers(s.scenesArray[0].interstialScene->interstitialAndVideoDetails), (std::vector<int>{2, 1}));
    EXPECT_EQ(numbers(s.scenesArray[4].interstialScene->interstitialAndVideoDetails), (std::vector<int>{5}));
    EXPECT_EQ(numbers(s.scenesArray[3].rewardedScene->RewardedVideoDetails), (std::vector<int>{1, 0}));
    EXPECT_EQ(numbers(s.scenesArray[3].nativeAdScene->NativeDetails), (std::vector<int>{1}));
    // Slot 3 has no interstitial list in the document.
    EXPECT_FALSE(s.scenesArray[3].interstialScene->interstitialAndVideoDetails);
    // Both elements are applied in document order, so the identifier of the second overwrites that
    // of the first.
    EXPECT_EQ(s.AdIdList.AdmobInterstitialAdUnitID, "second");
    EXPECT_EQ(s.AdIdList.ChartboostAppSignature, "cbs-1");
    // The Facebook banner identifier is saved in the preferences as ID_10 but is not set in
    // AdIdList.
    EXPECT_FALSE(s.AdIdList.FacebookBannerId);
    // The position in this array is the number in the preference key, so reordering it changes
    // which identifier is expected under which key: ID_0 is the Admob interstitial and ID_12 the
    // Chartboost signature. The last two keys are written with empty values, which is why the loop
    // checks hasKey as well as the text.
    const char* saved[15] = {"second", "rew-1", "ban-1", "nat-1", "quick-1", "video-1", "start-1", "fbi",
                             "fbr",    "fbn",   "fbb",   "cb-1",  "cbs-1",   "",        ""};
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(prefs().hasKey("ID_" + std::to_string(i))) << i;
        EXPECT_EQ(prefs().getString("ID_" + std::to_string(i)), saved[i]) << i;
    }
    // Each of the two IDs elements starts the networks, hence two initializations from one
    // document.
    EXPECT_EQ(engine::adnet::VideoAds::instance().initializeCount(), 2);
    EXPECT_EQ(engine::adnet::QuickAds::instance().initializeCount(), 2);
    EXPECT_EQ(engine::adnet::QuickAds::instance().receiver(), "AdsManager");
    // count() compares whole lines, so each identifier has to be logged once on a line of its own.
    EXPECT_EQ(count("first"), 1);
    EXPECT_EQ(count("second"), 1);
    // The promotion downloads ran once per element (the pop-up lives on the sequencer's object).
    EXPECT_TRUE(stepUntil([&] { return server.hits("/promo/a.png") == 2; }));
    // Two elements applied and two picture requests still come from a single fetch of the
    // document.
    EXPECT_EQ(server.hits(path), 1);
}

TEST_F(ReaderFixture, ALargeDocumentIsLoggedAsItsSizeAndFirstLinesNotWhole) {
    // The padding takes the document past 400 KiB, far above what the log may hold but below the 1
    // MiB download limit, so it is still accepted and applied.
    std::string xml = "<Cfg>\n" + idsElement("") + "\n";
    while (xml.size() < 400 * 1024) xml += "<Padding note=\"the rest of a large document, line after line\"/>\n";
    xml += "</Cfg>\n";
    serveDocument(xml);
    start(server.host());
    ASSERT_TRUE(configured());
    // Sums all log lines, not just the one about the document, so that a copy of the text logged
    // anywhere else would also break the limit.
    std::size_t logged = 0;
    for (const std::string& line : tw.log().lines()) logged += line.size();
    EXPECT_LT(logged, 20u * 1024) << "the log holds a few lines about the document, not the document";
    // The line breaks of the document appear as " | " in the log, which keeps the excerpt on one
    // line. The size is that of the complete document, padding included.
    EXPECT_TRUE(tw.log().containsSubstring("Ad configuration downloaded: " + std::to_string(xml.size()) +
                                           " bytes; first lines: <Cfg> | <IDs "));
}

// The document arrives in each case, so this is no download failure: nothing is configured, and
// the offline configuration is not applied in its place.
TEST_F(ReaderFixture, DocumentsThatConfigureNothing) {
    struct Case {
        const char* what;
        std::string xml;
        const char* logPart;
    };
    // The first case is valid XML and merely has no element to apply; the others are refused while
    // reading. In the control character case the literal is split after \x01 because a hex escape
    // takes in every hex digit that follows, and "\x01b" would be the single character 0x1b.
    const Case cases[] = {
        {"no IDs element", "<Cfg><Other MainMenu=\"UNITYADS\"/></Cfg>", "IDs elements under <Cfg>: 0"},
        {"broken XML", "<Cfg><IDs MainMenu=\"UNITYADS\"", "Ad configuration not applied: XML error"},
        {"not XML at all", "Service Unavailable", "Ad configuration not applied: XML error"},
        // Well-formed only as pugixml reads it; each is refused with what is wrong.
        {"a duplicated attribute", "<Cfg>" + idsElement(R"(MainMenu="UNITYADS")") + "</Cfg>",
         "Ad configuration not applied: XML error: duplicate attribute \"MainMenu\" on <IDs>"},
        {"an undefined entity", "<Cfg>" + idsElement("", "&secret;") + "</Cfg>",
         "Ad configuration not applied: XML error: undefined entity '&secret;'"},
        {"a reference to character 0", "<Cfg>" + idsElement("", "a&#0;b") + "</Cfg>",
         "Ad configuration not applied: XML error: character reference '&#0;'"},
        {"a reference past U+10FFFF", "<Cfg>" + idsElement("", "&#x110000;") + "</Cfg>",
         "Ad configuration not applied: XML error: character reference '&#x110000;'"},
        {"a raw control character",
         "<Cfg>" +
             idsElement("",
                        "a\x01"
                        "b") +
             "</Cfg>",
         "Ad configuration not applied: XML error: control character 0x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own world and server, so preferences or log lines left by an earlier
        // case can neither satisfy the wait nor hide a failure. Only `path` is taken from the
        // fixture.
        ads_test::AdsWorld fresh;
        LoopbackServer local;
        local.serve(path, c.xml, "text/xml");
        fresh.prefs().setString(Reader::kHostKey, local.host());
        fresh.tw.loadJson(R"({"objects": [{"instance": "templates/AdsManager"}]})", "MainMenu");
        // The expected message is itself the wait condition, so a wrong message shows up as a
        // timeout of stepUntil() after ten seconds.
        ASSERT_TRUE(fresh.stepUntil([&] { return fresh.tw.log().containsSubstring(c.logPart); }));
        AdsSequence& s = *AdsSequence::instance.get();
        EXPECT_FALSE(s.NoInternet);
        for (const auto& slot : s.scenesArray) EXPECT_FALSE(slot.interstialScene->interstitialAndVideoDetails);
        EXPECT_FALSE(fresh.prefs().hasKey("ID_0"));
        EXPECT_EQ(engine::adnet::VideoAds::instance().initializeCount(), 0);
        // An "Error" line belongs to failed downloads, as in
        // FailedDownloadsApplyTheOfflineConfiguration; a bad document must not log one.
        EXPECT_EQ(fresh.count("Error"), 0);
    }
}

// A document is applied whole or not at all: a second element without "OnFailure" refuses the
// document, so neither the first element's lists and identifiers nor any promotion link is taken and
// no picture is downloaded.
TEST_F(ReaderFixture, ADocumentRefusedForAMissingAttributeAppliesNothing) {
    server.serve("/promo/a.png", "not a picture");
    const std::string promotion = R"(storeLink="https://s/a" imgLinks=")" + server.url("/promo/a.png") + "\"";
    // The first element is complete and the fault is in the second, so applying elements one by
    // one while checking them would already have saved "int-1" and started the networks.
    serveDocument("<Cfg>" + idsElement(promotion, "int-1") + idsElement(promotion, "int-2", "OnFailure") + "</Cfg>");
    start(server.host());
    ASSERT_TRUE(configured());
    // The checks below are all about things that must not happen, so a few more frames give a
    // wrongly queued download or start the chance to show.
    tw.step(3);
    AdsSequence& s = sequencer();
    for (const auto& slot : s.scenesArray) EXPECT_FALSE(slot.interstialScene->interstitialAndVideoDetails);
    EXPECT_FALSE(s.scenesArray[3].rewardedScene->RewardedVideoDetails);
    EXPECT_TRUE(tw.log().contains("Ad configuration not applied: IDs element 2 of 2 has no \"OnFailure\" attribute"));
    EXPECT_FALSE(prefs().hasKey("ID_0"));
    EXPECT_FALSE(prefs().hasKey("storeLink0"));
    EXPECT_FALSE(prefs().hasKey("imgLink0"));
    EXPECT_EQ(count("image "), 0);
    EXPECT_EQ(server.hits("/promo/a.png"), 0);
    EXPECT_EQ(engine::adnet::VideoAds::instance().initializeCount(), 0);
}

// Remote text reaches the log with its control characters escaped: no log line carries a raw one,
// neither from a refused document (raw escape sequences are no XML) nor from the identifier a good one
// carries (U+009B, the one-byte CSI of 8-bit terminals, is an XML character).
TEST_F(ReaderFixture, RemoteTextIsLoggedWithItsControlCharactersEscaped) {
    struct Case {
        std::string document;
        const char* logged;
    };
    // The two cases cover both outcomes: the first document is refused, and its text shows only
    // through the logged excerpt, while the second is accepted and its identifier is logged after
    // the character reference has been decoded.
    const Case cases[] = {
        // The document is logged as its size and first lines: an escape sequence at its start shows escaped.
        {"\x1b[2J\x1b]0;owned\x07<Cfg>\n" + idsElement("", "int-a") + "</Cfg>", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"<Cfg>" + idsElement("", "int-&#x9b;31m") + "</Cfg>", "int-\\u009b31m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        ads_test::AdsWorld fresh;
        LoopbackServer local;
        local.serve(path, c.document, "text/xml");
        fresh.prefs().setString(Reader::kHostKey, local.host());
        fresh.tw.loadJson(R"({"objects": [{"instance": "templates/AdsManager"}]})", "MainMenu");
        ASSERT_TRUE(fresh.stepUntil([&] { return fresh.tw.log().containsSubstring(c.logged); }))
            << testing::PrintToString(fresh.tw.log().lines());
        // Steps on after the expected text has appeared, so that the lines logged right after it
        // are checked too.
        fresh.tw.step(2);
        for (const std::string& line : fresh.tw.log().lines()) {
            for (std::size_t i = 0; i < line.size(); ++i) {
                const auto u = static_cast<unsigned char>(line[i]);
                EXPECT_TRUE(u >= 0x20 && u != 0x7f) << line;
                // In UTF-8 the control characters U+0080 to U+009F are the byte 0xC2 followed by
                // 0x80 to 0x9F, so U+009B would be 0xC2 0x9B. Checking single bytes below 0x20
                // would miss them; 0xC2 followed by 0xA0 or more is ordinary text and passes.
                if (u == 0xc2 && i + 1 < line.size()) {
                    EXPECT_GT(static_cast<unsigned char>(line[i + 1]), 0x9fu) << line;
                }
            }
        }
    }
}

// The promotion needs both links. With imgLinks alone it is left out, but the identifiers are
// saved as usual: ID_5 is the UnityadsAppID.
TEST_F(ReaderFixture, AnElementWithoutStoreLinkStillConfigures) {
    serveDocument("<Cfg>" + idsElement(R"(imgLinks="http://x/a.png")") + "</Cfg>");
    start(server.host());
    ASSERT_TRUE(configured());
    EXPECT_EQ(prefs().getString("ID_5"), "video-1");
    EXPECT_FALSE(prefs().hasKey("storeLink0"));
    EXPECT_EQ(count("image "), 0);
}

TEST_F(ReaderFixture, FailedDownloadsApplyTheOfflineConfiguration) {
    // The path is fixed, so each case has a server of its own.
    struct Route {
        const char* what;
        std::function<void(LoopbackServer&)> setUp;
        const char* errorPart;
    };
    // The oversized body is one byte more than 1 MiB, just past the limit. The last two routes set
    // nothing up on the server; the loop below picks their host by the text in `what`, so renaming
    // a route also changes how it is run.
    const Route routes[] = {
        {"HTTP error", [&](LoopbackServer& s) { s.status(path, 404); }, "HTTP/1.1 404"},
        {"stalling server", [&](LoopbackServer& s) { s.stall(path); }, "timed out"},
        {"too large", [&](LoopbackServer& s) { s.serve(path, std::string((1 << 20) + 1, ' ')); },
         "larger than the limit"},
        {"nothing listening", [](LoopbackServer&) {}, "failed"},
        {"no host set", [](LoopbackServer&) {}, "no ad configuration host is set"},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        ads_test::AdsWorld fresh;
        // The stalled request has to time out well within the ten seconds that stepUntil() waits.
        if (std::string(r.what) == "stalling server") fresh.web().limits().totalTimeoutMs = 400;
        LoopbackServer local;
        r.setUp(local);
        std::string host = local.host();
        if (std::string(r.what) == "nothing listening") host = "127.0.0.1:1";
        if (std::string(r.what) != "no host set") fresh.prefs().setString(Reader::kHostKey, host);
        fresh.tw.loadJson(R"({"objects": [{"instance": "templates/AdsManager"}]})", "MainMenu");
        ASSERT_TRUE(fresh.stepUntil(
            [&] { return fresh.tw.log().contains("Saved identifiers applied; interstitial adapter: AdmobInit"); }));
        EXPECT_TRUE(fresh.tw.log().containsSubstring(r.errorPart));
        EXPECT_EQ(fresh.count("Error"), 1);
        AdsSequence& s = *AdsSequence::instance.get();
        // NoInternet stays false because the network itself was there; only the download failed.
        EXPECT_FALSE(s.NoInternet);
        // Unlike a document, the offline configuration fills the interstitial list of every slot,
        // slot 3 included, with four entries. Only their number and range are checked, not their
        // order, and 5 (CHARTBOOST) is outside the range.
        for (int slot = 0; slot < AdsSequence::kSlotCount; ++slot) {
            const auto list = numbers(s.scenesArray[slot].interstialScene->interstitialAndVideoDetails);
            ASSERT_EQ(list.size(), 4u);
            for (int v : list) EXPECT_TRUE(v >= 0 && v <= 4) << v;
        }
        EXPECT_EQ(numbers(s.scenesArray[3].rewardedScene->RewardedVideoDetails), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(numbers(s.scenesArray[3].nativeAdScene->NativeDetails), (std::vector<int>{0, 1}));
        // Never configured before: all four networks start, with empty identifiers.
        auto& video = engine::adnet::VideoAds::instance();
        // The value is 1 in every round of the loop, so the count must start again with each new
        // world.
        EXPECT_EQ(video.initializeCount(), 1);
        EXPECT_EQ(video.gameId(), "");
        EXPECT_EQ(engine::adnet::QuickAds::instance().initializeCount(), 1);
        ASSERT_TRUE(s.admob->interstitial);
        EXPECT_EQ(s.admob->interstitial->adUnitId(), "");
    }
}

// With no network the Reader does not even fall back to the offline configuration: the lists stay
// unset and no network is started, in contrast to a download that fails.
TEST_F(ReaderFixture, OfflineTheReaderAsksNothing) {
    serveDocument("<Cfg>" + idsElement("") + "</Cfg>");
    // Has to come before start(), since the Reader checks the connection when the scene starts.
    web().setOffline(true);
    start(server.host());
    tw.step(30);
    EXPECT_EQ(count("Internet Not Available..."), 1);
    EXPECT_EQ(server.hits(path), 0);
    AdsSequence& s = sequencer();
    EXPECT_TRUE(s.NoInternet);
    for (const auto& slot : s.scenesArray) EXPECT_FALSE(slot.interstialScene->interstitialAndVideoDetails);
    EXPECT_EQ(engine::adnet::VideoAds::instance().initializeCount(), 0);
}

TEST_F(ReaderFixture, TheDocumentIsFetchedOncePerStartOfTheGame) {
    serveDocument("<Cfg>" + idsElement("") + "</Cfg>");
    start(server.host());
    ASSERT_TRUE(configured());
    // Keeps the address, to show after the second load that the sequencer is the same object and
    // not a new one.
    AdsSequence* first = &sequencer();
    // Loads the scene with the template again, as a return to the main menu would. The second copy
    // must neither replace the existing sequencer nor log another "Start" nor fetch again.
    tw.loadJson(R"({"objects": [{"instance": "templates/AdsManager"}]})", "MainMenu");
    tw.step(30);
    EXPECT_EQ(AdsSequence::instance.get(), first);
    EXPECT_EQ(server.hits(path), 1);
    EXPECT_EQ(count("Start"), 1);
}

TEST_F(ReaderFixture, TheIntervalBetweenInterstitialsComesFromTheDocument) {
    serveDocument("<Cfg>" + idsElement(R"(InterstitialInterval="45")") + "</Cfg>");
    start(server.host());
    ASSERT_TRUE(configured());
    EXPECT_FLOAT_EQ(sequencer().interstitialInterval, 45.f);
}

// A negative interval is refused on its own: the wait still ends with the IDs elements counted,
// the default stays in force, and the log quotes the refused text.
TEST_F(ReaderFixture, AnIntervalThatIsNoNumberOfSecondsKeepsTheBuiltInOne) {
    const float builtIn = AdsSequence::kDefaultInterstitialInterval;
    serveDocument("<Cfg>" + idsElement(R"(InterstitialInterval="-5")") + "</Cfg>");
    start(server.host());
    ASSERT_TRUE(configured());
    EXPECT_FLOAT_EQ(sequencer().interstitialInterval, builtIn);
    EXPECT_TRUE(tw.log().containsSubstring("InterstitialInterval \"-5\" is no number of seconds"));
}
