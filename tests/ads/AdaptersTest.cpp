// The network adapters over the simulated clients: loads, reloads, completions and skipped videos.

#include <functional>

#include "ads/AdsFixture.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/AdmobInit.h"
#include "game/ads/AdmobrewardedInit.h"
#include "game/ads/ApplovinInit.h"
#include "game/ads/UnityInit.h"
#include "game/ads/adAvailable.h"
#include "platform/packages/adnet/MobileAds.h"
#include "platform/packages/adnet/QuickAds.h"
#include "platform/packages/adnet/VideoAds.h"

using ads_test::AdsFixture;
using engine::adnet::VideoAds;
using game::AdsSequence;

namespace {

// Counts completed rewarded videos from its construction to the end of its scope. The event
// belongs to the class and not to one sequencer, so the destructor has to unsubscribe, or the
// event would keep a pointer to a dead counter.
struct Completions {
    int count = 0;
    Completions() { AdsSequence::onRewardedVideoAdCompletedEvent.subscribe(this, &Completions::hit); }
    ~Completions() { AdsSequence::onRewardedVideoAdCompletedEvent.unsubscribe(this, &Completions::hit); }
    void hit() { ++count; }
};

}  // namespace

TEST_F(AdsFixture, FirstNetworkInterstitialLoadsAgainWhenNotReadyAndAfterClosing) {
    AdsSequence& s = makeSequencer();
    EXPECT_FALSE(s.admob->ShowAdmob());  // not initialised: no object, nothing loads
    s.admob->RequestInterstitial("int-1");
    // The same ad object is watched to the end of the test. Its load count goes from 1 at the
    // request to 2 at the early show and 3 after closing, which also shows that the adapter reuses
    // the object.
    auto& ad = *s.admob->interstitial;
    EXPECT_EQ(ad.loadCount(), 1);
    EXPECT_EQ(ad.lastRequest().childDirected, 0);
    ASSERT_EQ(ad.lastRequest().extras.size(), 1u);
    EXPECT_EQ(ad.lastRequest().extras[0], (std::pair<std::string, std::string>{"color_bg", "9B30FF"}));

    EXPECT_FALSE(s.admob->ShowAdmob());  // still loading
    // The refused show asked for another load itself, so the count rises although nothing was
    // shown.
    EXPECT_EQ(ad.loadCount(), 2);
    tw.step(2);
    EXPECT_TRUE(tw.log().contains("HandleInterstitialLoaded event received"));
    EXPECT_TRUE(s.admob->ShowAdmob());
    tw.step();
    EXPECT_TRUE(tw.log().contains("HandleInterstitialOpened event received"));
    EXPECT_TRUE(networks().overlayShowing());
    // The request to close has no effect this early; the same call works once 2.1 more simulated
    // seconds have passed.
    networks().closeOverlay();  // not closable yet
    EXPECT_TRUE(networks().overlayShowing());
    tw.advance(2.1);
    networks().closeOverlay();
    tw.step();
    EXPECT_TRUE(tw.log().contains("HandleInterstitialClosed event received"));
    EXPECT_EQ(ad.loadCount(), 3);  // the next one at once
}

TEST_F(AdsFixture, FirstNetworkLoadFailuresAreLoggedWithTheMessage) {
    // With a fill rate of 0 the simulated network answers load requests with "No fill". It is set
    // before the requests, so both adapters meet it.
    networks().settings.fillRate = 0.f;
    AdsSequence& s = makeSequencer();
    s.admob->RequestInterstitial("int-1");
    s.admobrewarded->initialize("rew-1");
    tw.step(2);
    EXPECT_TRUE(tw.log().contains("HandleInterstitialFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(tw.log().contains("HandlerewardedFailedToLoad event received with message: No fill"));
}

// A document with two "IDs" elements initialises the rewarded adapter twice; the shared video object
// must still pay one completion per watched video, not one per configuration.
TEST_F(AdsFixture, FirstNetworkRewardedCompletesOncePerVideoHoweverOftenItWasInitialised) {
    AdsSequence& s = makeSequencer();
    for (int inits = 1; inits <= 3; ++inits) {
        SCOPED_TRACE(inits);
        s.admobrewarded->initialize("rew-1");
        tw.step(2);
        Completions done;
        ASSERT_TRUE(s.admobrewarded->ShowAdmob());
        const int loads = s.admobrewarded->rewarded->loadCount();
        tw.step();
        EXPECT_EQ(count("HandlerewardedOpened event received"), inits);
        EXPECT_EQ(s.admobrewarded->rewarded->loadCount(), loads + 1);  // the next video loads while this one plays
        tw.advance(5.1);                                               // watched to the end
        EXPECT_EQ(done.count, 1);
        networks().closeOverlay();
        tw.step();
        EXPECT_EQ(count("HandlerewardedClosed event received"), inits);
        EXPECT_EQ(done.count, 1);
    }
}

TEST_F(AdsFixture, VideosClosedEarlyPayNothing) {
    AdsSequence& s = makeSequencer();
    s.admobrewarded->initialize("rew-1");
    s.unity->initialize("game-1");
    tw.step(2);
    Completions done;
    ASSERT_TRUE(s.admobrewarded->ShowAdmob());
    // Two seconds are too few: the tests treat a video as watched after 5.1.
    tw.advance(2.0);
    networks().closeOverlay();  // before the countdown ran out
    tw.step(2);
    EXPECT_EQ(done.count, 0);

    ASSERT_TRUE(s.unity->ShowRewardedAd("rewardedVideo"));
    EXPECT_EQ(s.unity->Zone, "rewardedVideo");
    tw.advance(1.0);
    networks().closeOverlay();  // skipped
    tw.step(2);
    EXPECT_EQ(done.count, 0);

    tw.step(2);  // the next video has loaded
    // One counter spans both networks and all three shows, so the final 1 can only come from this
    // finished video.
    ASSERT_TRUE(s.unity->ShowRewardedAd("rewardedVideo"));
    tw.advance(5.1);
    networks().closeOverlay();  // finished
    tw.step(2);
    EXPECT_EQ(done.count, 1);
}

TEST_F(AdsFixture, SecondNetworkReadinessBeforeAnyRewardedShowUsesNoPlacement) {
    AdsSequence& s = makeSequencer();
    s.unity->initialize("game-1");
    // The two placements get opposite states, so the flag tells which one Loadreward asked about.
    // Zone has not been set by a show yet and the default placement answers; once Zone names the
    // rewarded one, the flag turns false.
    VideoAds::instance().setReady(VideoAds::kDefaultPlacement, true);
    VideoAds::instance().setReady(VideoAds::kRewardedPlacement, false);
    s.unity->Loadreward();
    EXPECT_TRUE(game::adAvailable::UnityRewardLoaded);
    s.unity->Zone = "rewardedVideo";
    s.unity->Loadreward();
    EXPECT_FALSE(game::adAvailable::UnityRewardLoaded);
}

TEST_F(AdsFixture, RewardedCallbacksFromABackgroundThreadStillComplete) {
    // Callbacks now arrive on another thread, so the test drains them before it checks a result;
    // otherwise the check could run before the callback.
    networks().settings.callbacks = engine::adnet::CallbackThread::Background;
    AdsSequence& s = makeSequencer();
    s.admobrewarded->initialize("rew-1");
    tw.step(2);
    networks().drainBackground();
    Completions done;
    ASSERT_TRUE(s.admobrewarded->ShowAdmob());
    // Ends the countdown directly instead of stepping through the simulated seconds of the video.
    networks().finishCountdown();
    networks().drainBackground();
    EXPECT_EQ(done.count, 1);
    networks().closeOverlay();
    networks().drainBackground();
    EXPECT_TRUE(tw.log().contains("HandlerewardedClosed event received"));
}

TEST_F(AdsFixture, BannerViewsAndDestroy) {
    AdsSequence& s = makeSequencer();
    game::AdmobBanner& b = *s.admobBanner;
    b.DestroyBanner();  // nothing requested: only the log line
    EXPECT_EQ(count("destroyed"), 1);

    b.RequestBanner("ban");
    // Keeps a handle on the first view, which the second request replaces in bannerView; without
    // it the test could not see what becomes of that view.
    auto first = b.bannerView;
    b.RequestBanner("ban");
    networks().completeLoads();
    EXPECT_NE(first, b.bannerView);
    // The second request does not hide the first view. Both are on screen, so DestroyBanner has to
    // deal with both.
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(b.bannerView->isVisible());
    // Unlike the interstitial's request, the banner's carries no extras and leaves childDirected
    // at -1 instead of 0.
    EXPECT_TRUE(b.bannerView->lastRequest().extras.empty());
    EXPECT_EQ(b.bannerView->lastRequest().childDirected, -1);

    b.DestroyBanner();
    // The replaced view goes too instead of staying on screen for the rest of the run.
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_TRUE(b.bannerView->isDestroyed());
    // bannerView still holds the destroyed view, so a repeated DestroyBanner reaches it again: one
    // more hide is counted and the view stays destroyed.
    const int hides = b.bannerView->hideCount();
    b.DestroyBanner();  // again: no further effect
    EXPECT_TRUE(b.bannerView->isDestroyed());
    EXPECT_EQ(b.bannerView->hideCount(), hides + 1);
}

TEST_F(AdsFixture, OneFullScreenAdAtATimeKeepsTheOtherLoaded) {
    AdsSequence& s = makeSequencer();
    s.admob->RequestInterstitial("int");
    s.admobrewarded->initialize("rew");
    tw.step(2);
    ASSERT_TRUE(s.admob->ShowAdmob());
    EXPECT_TRUE(networks().overlayShowing());
    // The result is not checked here; what matters is that the rewarded ad is still loaded and was
    // not counted as shown while the interstitial held the screen.
    s.admobrewarded->ShowAdmob();
    EXPECT_TRUE(s.admobrewarded->rewarded->isLoaded());  // not spent on an ad nobody saw
    EXPECT_EQ(networks().counts().rewarded, 0);
}

// While one full-screen ad is up no network can show another: every adapter answers false, so the
// sequencer goes on to the next network of its list, and what was loaded stays loaded.
TEST_F(AdsFixture, AnAdapterAnswersShownOnlyWhenItsNetworkShowedSomething) {
    AdsSequence& s = makeSequencer();
    s.admob->RequestInterstitial("int");
    s.admobrewarded->initialize("rew");
    s.unity->initialize("game");
    s.applovin->initialize("key");
    networks().completeLoads();
    ASSERT_TRUE(networks().showOverlay(false, "another ad", {}, {}));
    struct Case {
        const char* name;
        std::function<bool()> show;
        std::function<bool()> stillLoaded;
    };
    auto& videos = VideoAds::instance();
    const Case cases[] = {
        {"AdmobInit", [&] { return s.admob->ShowAdmob(); }, [&] { return s.admob->interstitial->isLoaded(); }},
        {"AdmobrewardedInit", [&] { return s.admobrewarded->ShowAdmob(); },
         [&] { return s.admobrewarded->rewarded->isLoaded(); }},
        {"UnityInit.Show", [&] { return s.unity->Show(); }, [&] { return videos.isReady(); }},
        {"UnityInit.ShowRewardedAd", [&] { return s.unity->ShowRewardedAd("rewardedVideo"); },
         [&] { return videos.isReady("rewardedVideo"); }},
        {"ApplovinInit", [&] { return s.applovin->ShowInterstitial(); },
         [&] { return engine::adnet::QuickAds::instance().hasPreloadedInterstitial(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.stillLoaded());
        EXPECT_FALSE(c.show());
        EXPECT_TRUE(c.stillLoaded());
    }
    s.InspectorInterstitialAdsInit({"ADMOBINTERSTITIAL", "UNITYADS", "APPLOVININTERSTITIAL"}, 0);
    s.ShowInterstitialAds(0);
    EXPECT_FALSE(s.run);
    EXPECT_EQ(s.Sub_scene[0], 2);                     // every network of the list was tried
    EXPECT_EQ(networks().counts().interstitials, 1);  // only the other ad
}
