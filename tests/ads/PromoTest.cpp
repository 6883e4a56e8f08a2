// The cross-promotion pop-up: cached file names, shared names, tapped draws and store links.

#include <chrono>
#include <filesystem>
#include <fstream>

#include "ads/AdsFixture.h"
#include "game/ads/Promo_Image.h"
#include "game/ads/ShowNativeBanner.h"
#include "platform/data/Image.h"
#include "platform/ui/Image.h"
#include "support/LoopbackServer.h"

using ads_test::AdsFixture;
using game::Promo_Image;
using testing_support::LoopbackServer;

namespace {

std::string png(int w, int h, std::uint8_t shade) {
    engine::Texture t;
    t.width = w;
    t.height = h;
    t.rgba.assign(static_cast<std::size_t>(w) * h * 4, shade);
    auto bytes = engine::Image::encodePng(t);
    return std::string(bytes.begin(), bytes.end());
}

struct PromoFixture : AdsFixture {
    LoopbackServer server;
    std::vector<std::string> opened;
    Promo_Image* promo = nullptr;
    engine::SceneObject* picture = nullptr;

    void SetUp() override {
        // Records each address and reports success without starting a browser, so `opened` holds
        // exactly what got through to the opener.
        web().setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::SceneObject* popUp = tw.make("PromoPopUp");
        picture = tw.make("Picture", popUp);
        promo = popUp->addComponent<Promo_Image>();
        // Assigned before the first step, so the pop-up has its picture by the time the world
        // first runs it.
        promo->promoImage = picture->addComponent<engine::ui::Image>();
        tw.step();
    }
    // Both conditions are needed: a hit shows only that the request reached the server, while the
    // pending count shows that the client has finished with its answer. Hits add up over the test,
    // so a repeated download has to wait for a higher number.
    bool downloaded(const std::string& path, int hits) {
        return stepUntil([&] { return server.hits(path) >= hits && web().pendingCount() == 0; });
    }
    std::filesystem::path cached(const std::string& name) { return Promo_Image::cacheFolder() / name; }
    // -1 stands for a file that is missing or can't be decoded; real shades run from 0 to 255, so
    // the two can't be confused.
    int shade(const std::string& name) {
        auto t = engine::Image::decodeFile(cached(name));
        return t ? t->rgba[0] : -1;
    }
};

}  // namespace

TEST_F(PromoFixture, ImagesAreCachedUnderTheLastPathSegmentWhenItIsAPlainName) {
    server.serve("/img/a.png", png(4, 2, 10), "image/png");
    server.serve("/img/b.png", png(4, 2, 20), "image/png");
    server.serve("/img/", png(4, 2, 30), "image/png");
    server.serve("/img/..", png(4, 2, 40), "image/png");
    server.serve("/text.png", "not a picture", "text/plain");
    server.status("/img/gone.png", 404);
    struct Case {
        std::string url;
        std::string name;  // empty: not cached
    };
    const Case cases[] = {
        {server.url("/img/a.png"), "a.png"},
        {server.url("/img/b.png?v=2"), "b.png?v=2"},  // the query text is part of the name
        {server.url("/img/"), ""},                    // no name after the last slash
        {server.url("/img/.."), ""},
        {server.url("/text.png"), ""},  // no decoded picture
        {server.url("/img/gone.png"), ""},
    };
    std::vector<std::string> stores, images;
    for (const Case& c : cases) {
        stores.push_back("https://store/" + std::to_string(stores.size()));
        images.push_back(c.url);
    }
    promo->PromoLinks(stores, images);
    ASSERT_TRUE(downloaded("/img/gone.png", 1));
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(cases[n].url);
        EXPECT_EQ(prefs().getString("storeLink" + std::to_string(n)), stores[n]);
        EXPECT_EQ(prefs().getString("imgLink" + std::to_string(n)), images[n]);
        EXPECT_EQ(prefs().getString("ImageName_" + std::to_string(n)), cases[n].name);
        if (!cases[n].name.empty()) {
            EXPECT_TRUE(std::filesystem::exists(cached(cases[n].name)));
        }
    }
    EXPECT_TRUE(tw.log().contains("image "));
    EXPECT_TRUE(tw.log().contains("a.png"));
    EXPECT_TRUE(tw.log().containsSubstring("HTTP/1.1 404"));
    // Nothing lands outside the cache folder.
    EXPECT_FALSE(std::filesystem::exists(tw.dataDir() / "a.png"));
}

TEST_F(PromoFixture, SharedNamesAndChangedUrlsKeepTheFirstCachedFile) {
    // Three different shades, 11, 22 and 33, let the cached file show which download wrote it.
    server.serve("/one/pic.png", png(2, 2, 11), "image/png");
    server.serve("/two/pic.png", png(2, 2, 22), "image/png");
    server.serve("/three/new.png", png(2, 2, 33), "image/png");
    promo->PromoLinks({"https://s/1", "https://s/2"}, {server.url("/one/pic.png"), server.url("/two/pic.png")});
    ASSERT_TRUE(downloaded("/two/pic.png", 1));
    // Both entries share one file; the second download found its own key empty and wrote it last.
    EXPECT_EQ(prefs().getString("ImageName_0"), "pic.png");
    EXPECT_EQ(prefs().getString("ImageName_1"), "pic.png");
    EXPECT_EQ(shade("pic.png"), 22);

    // A later configuration with a new URL for entry 0: its name is kept, nothing is written again.
    promo->PromoLinks({"https://s/1", "https://s/2"}, {server.url("/three/new.png"), server.url("/one/pic.png")});
    // The first call already fetched this address once, so waiting for one hit would pass at once;
    // the second hit belongs to the new configuration.
    ASSERT_TRUE(downloaded("/one/pic.png", 2));
    EXPECT_EQ(prefs().getString("ImageName_0"), "pic.png");
    EXPECT_FALSE(std::filesystem::exists(cached("new.png")));
    // A rewrite would have left 11 from /one/pic.png or 33 from /three/new.png.
    EXPECT_EQ(shade("pic.png"), 22);
}

TEST_F(PromoFixture, FewerImageLinksThanStoreLinksSaveUpToTheFirstGapAndDownloadNothing) {
    // Entry 0 is saved whole. For entry 1 the store link is saved, then no image link is found and
    // the saving stops, so storeLink2 is not reached.
    promo->PromoLinks({"https://s/0", "https://s/1", "https://s/2"}, {server.url("/a.png")});
    // Gives a wrongly started download some frames to show up before the zero counts are checked.
    tw.step(5);
    EXPECT_TRUE(prefs().hasKey("storeLink0"));
    EXPECT_TRUE(prefs().hasKey("storeLink1"));
    EXPECT_FALSE(prefs().hasKey("storeLink2"));
    EXPECT_FALSE(prefs().hasKey("imgLink1"));
    EXPECT_EQ(count("image "), 0);
    EXPECT_EQ(server.hits("/a.png"), 0);
}

TEST_F(PromoFixture, TappedEntriesUseUpTheDrawBudget) {
    // Empty image links still count as entries, so the two lists have equal length and all three
    // store links are saved.
    promo->PromoLinks({"https://s/0", "https://s/1", "https://s/2"}, {"", "", ""});
    for (int n = 0; n < 3; ++n) prefs().setInt("Imageclick_" + std::to_string(n), 1);
    tw.log().clear();
    promo->showPopUp();
    EXPECT_EQ(tw.log().lines(), (std::vector<std::string>{"In", "Clicked", "Clicked", "Clicked"}));
    // The counter is kept between calls. It has reached 3, the number of entries, so the next draw
    // stops at its first tapped entry instead of trying three times.
    EXPECT_EQ(promo->clicked, 3);
    tw.log().clear();
    promo->showPopUp();  // the budget is spent: one hit ends the draw
    EXPECT_EQ(tw.log().lines(), (std::vector<std::string>{"In", "Clicked"}));
}

TEST_F(PromoFixture, PlayLinkOpensTheEntryDrawnLastMarksItAndDrawsAgain) {
    engine::Texture t;
    t.width = t.height = 2;
    t.rgba.assign(16, 90);
    promo->PromoLinks({"https://s/0", "market://details?id=one"}, {"", ""});
    for (int n = 0; n < 2; ++n) {
        prefs().setString("ImageName_" + std::to_string(n), "e" + std::to_string(n) + ".png");
        promo->SaveTexture(t, "e" + std::to_string(n) + ".png");
    }
    promo->showPopUp();
    EXPECT_TRUE(picture->activeSelf());
    const int shown = promo->random_No;
    promo->playLink("unused");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], shown == 0 ? "https://s/0" : "market://details?id=one");
    EXPECT_EQ(prefs().getInt("Imageclick_" + std::to_string(shown)), 1);
    EXPECT_EQ(count("In"), 2);  // drew again at once

    promo->destroyPopUp();
    EXPECT_FALSE(picture->activeSelf());
}

TEST_F(PromoFixture, AStoreLinkThatIsNotAWebOrStoreAddressIsNotOpened) {
    // With a single entry the draw can only land on this link, so the outcome doesn't depend on
    // chance.
    promo->PromoLinks({"file:///etc/passwd"}, {""});
    promo->showPopUp();
    promo->playLink("");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(tw.log().containsSubstring("Refusing to open 'file:///etc/passwd'"));
}

TEST_F(PromoFixture, BeforeAnyLinksShowPopUpOnlyLogs) {
    promo->showPopUp();
    // \"In\" is logged on entry, before any draw; \"Not Clicked\" stays absent because there is no
    // entry to draw.
    EXPECT_EQ(count("In"), 1);
    EXPECT_EQ(count("Not Clicked"), 0);
    EXPECT_FALSE(picture->activeSelf());
}

// A picture whose file cannot be written (here the cache folder's name is taken by a file) keeps no
// name: the next configuration downloads it again and caches it once the folder can be made.
TEST_F(PromoFixture, APictureThatCouldNotBeWrittenIsCachedByTheNextConfiguration) {
    server.serve("/img/a.png", png(2, 2, 50), "image/png");
    std::filesystem::create_directories(tw.dataDir());
    { std::ofstream(Promo_Image::cacheFolder()) << "in the way"; }
    promo->PromoLinks({"https://store/a"}, {server.url("/img/a.png")});
    ASSERT_TRUE(downloaded("/img/a.png", 1));
    EXPECT_EQ(prefs().getString("ImageName_0"), "");
    EXPECT_TRUE(tw.log().containsSubstring("could not be written"));

    std::filesystem::remove(Promo_Image::cacheFolder());
    promo->PromoLinks({"https://store/a"}, {server.url("/img/a.png")});
    ASSERT_TRUE(downloaded("/img/a.png", 2));
    EXPECT_EQ(prefs().getString("ImageName_0"), "a.png");
    EXPECT_EQ(shade("a.png"), 50);
}

// The main menu's panel is enabled before the configuration has arrived on the first visit of a run:
// the pop-up appears once the links are there (a picture cached by an earlier run) or once the first
// picture is cached, while the panel is still up; after it went, nothing appears.
TEST_F(PromoFixture, ThePopUpAskedForBeforeTheLinksArrivedShowsWhenTheyDo) {
    server.serve("/img/new.png", png(2, 2, 70), "image/png");
    engine::SceneObject* menu = tw.make("RootMainMenu");
    menu->setActive(false);
    menu->addComponent<game::ShowNativeBanner>()->BanerArgue = 2;
    menu->setActive(true);
    EXPECT_FALSE(picture->activeSelf());

    // Cached by an earlier run: shown as soon as the links come.
    engine::Texture old;
    old.width = old.height = 2;
    old.rgba.assign(16, 90);
    ASSERT_TRUE(promo->SaveTexture(old, "old.png"));
    prefs().setString("ImageName_0", "old.png");
    promo->PromoLinks({"https://store/old"}, {server.url("/img/new.png")});
    EXPECT_TRUE(promo->isShowing());

    // Not cached yet: shown when the download has cached it.
    promo->destroyPopUp();
    prefs().setString("ImageName_0", "");
    promo->PromoLinks({"https://store/new"}, {server.url("/img/new.png")});
    EXPECT_FALSE(promo->isShowing());
    ASSERT_TRUE(downloaded("/img/new.png", 2));
    EXPECT_TRUE(promo->isShowing());
    EXPECT_EQ(promo->promoImage->sprite->rgba[0], 70);

    // The panel went: a later picture does not bring the pop-up back.
    menu->setActive(false);
    EXPECT_FALSE(promo->isShowing());
    prefs().setString("ImageName_0", "");
    promo->PromoLinks({"https://store/new"}, {server.url("/img/new.png")});
    ASSERT_TRUE(downloaded("/img/new.png", 3));
    EXPECT_FALSE(promo->isShowing());
}

// A document may name thousands of promotion entries and a server may stall every picture: at most
// 16 entries are taken, and the picture downloads of a run share one time budget, after which the
// rest are not sent.
TEST_F(PromoFixture, PromotionLinksAndTheirDownloadTimeAreBounded) {
    std::vector<std::string> stores, images;
    for (int n = 0; n < 40; ++n) {
        stores.push_back("https://store/" + std::to_string(n));
        images.push_back(server.url("/p/" + std::to_string(n) + ".png"));
        server.serve("/p/" + std::to_string(n) + ".png", png(2, 2, 5), "image/png");
    }
    promo->PromoLinks(stores, images);
    ASSERT_TRUE(downloaded("/p/15.png", 1));
    tw.step(3);
    EXPECT_EQ(server.hits("/p/16.png"), 0);
    EXPECT_EQ(promo->img_Links.size(), Promo_Image::kMaxLinks);
    EXPECT_EQ(promo->store_Ids.size(), Promo_Image::kMaxLinks);
    EXPECT_FALSE(prefs().hasKey("storeLink16"));
    EXPECT_TRUE(tw.log().contains("Promotion: 40 store links and 40 image links; only the first 16 of each are taken"));

    for (int n = 0; n < 4; ++n) server.stall("/stall/" + std::to_string(n) + ".png");
    promo->downloadBudgetSeconds = 0.6;
    const auto started = std::chrono::steady_clock::now();
    promo->PromoLinks({"a", "b", "c", "d"}, {server.url("/stall/0.png"), server.url("/stall/1.png"),
                                             server.url("/stall/2.png"), server.url("/stall/3.png")});
    ASSERT_TRUE(stepUntil([&] { return tw.log().containsSubstring("picture downloads are used up"); }));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(waited, 5.0);  // not 4 x 30 s
    EXPECT_EQ(server.hits("/stall/3.png"), 0);
}
