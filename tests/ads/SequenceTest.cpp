// The sequencer: interstitial rotation, rewarded order, banners, and the rewarded-completion event.

#include <atomic>
#include <thread>

#include "ads/AdsFixture.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/AdmobInit.h"
#include "game/ads/AdmobrewardedInit.h"
#include "game/ads/Reader.h"
#include "platform/packages/adnet/MobileAds.h"
#include "platform/packages/adnet/QuickAds.h"
#include "platform/packages/adnet/VideoAds.h"

using ads_test::AdsFixture;
using engine::adnet::QuickAds;
using engine::adnet::VideoAds;
using game::AdsSequence;

namespace {

// Sets up a sequencer with simulated ad networks, hands it a list of network names for a slot,
// asks for an ad and works out which network answered. The networks are reached through shared
// instances and the completion event is static, so each test sets the readiness it needs and
// removes its own subscribers. Ads have to be requested and their loads completed before readiness
// is changed. Besides rotation and rewarded order, the tests cover the banner modes and raising
// the event from a second thread.
enum Net { None, Mobile, Video, Quick };

struct RotationFixture : AdsFixture {
    AdsSequence* s = nullptr;
    void SetUp() override {
        s = &makeSequencer();
        // ready() and request() dereference admob->interstitial, so it is requested before any
        // test body runs.
        s->admob->RequestInterstitial("int");
        VideoAds::instance().initialize("game");
        networks().completeLoads();
    }
    // Forces the readiness of all three networks. Tests call it again before a request because a
    // shown ad is used up and would otherwise count as not ready the next time.
    void ready(bool mobile, bool video, bool quick) {
        s->admob->interstitial->setLoaded(mobile);
        VideoAds::instance().setReady(VideoAds::kDefaultPlacement, video);
        QuickAds::instance().setPreloaded(quick);
    }
    /// One request for `slot`; answers the network that showed, and closes its overlay.
    Net request(int slot) {
        // Readiness is sampled before the call because the network that showed is recognised by
        // dropping from ready to not ready. With only the video network ready, v is true before
        // and isReady() is false afterwards, so the answer is Video. If no flag drops, the answer
        // is None.
        const bool m = s->admob->interstitial->isLoaded();
        const bool v = VideoAds::instance().isReady();
        const bool q = QuickAds::instance().hasPreloadedInterstitial();
        s->ShowInterstitialAds(slot);
        Net shown = None;
        if (m && !s->admob->interstitial->isLoaded()) shown = Mobile;
        else if (v && !VideoAds::instance().isReady()) shown = Video;
        else if (q && !QuickAds::instance().hasPreloadedInterstitial()) shown = Quick;
        networks().finishCountdown();
        networks().closeOverlay();
        return shown;
    }
    // Splits the comma-separated text with the Reader's own function, so the tests pass lists in
    // their text form.
    void list(const std::string& value, int slot = 0) {
        s->InspectorInterstitialAdsInit(game::Reader::splitList(value), slot);
    }
};

}  // namespace

TEST_F(RotationFixture, EveryNetworkReadyRotatesThroughTheList) {
    list("ADMOBINTERSTITIAL,UNITYADS,APPLOVININTERSTITIAL");
    const Net expected[] = {Mobile, Video, Quick, Mobile, Video};
    for (Net e : expected) {
        // With everything ready again, only the position in the list decides who shows: indexes 0,
        // 1, 2, then 0 and 1.
        ready(true, true, true);
        EXPECT_EQ(request(0), e);
    }
    EXPECT_EQ(count("False"), 4);  // the rotation step of every request after the first
}

// Each request walks past two networks that cannot show and ends on the third. The next one wraps
// from index 2 to 0 and walks the whole list again, so the first network is tried, and starts a
// load, once per request.
TEST_F(RotationFixture, OnlyTheLastNetworkReadyTriesAllThreeEveryTime) {
    list("ADMOBINTERSTITIAL,UNITYADS,APPLOVININTERSTITIAL");
    for (int i = 0; i < 2; ++i) {
        ready(false, false, true);
        const int loadsBefore = s->admob->interstitial->loadCount();
        EXPECT_EQ(request(0), Quick);
        EXPECT_EQ(s->admob->interstitial->loadCount(), loadsBefore + 1);  // the failed show started a load
        EXPECT_EQ(s->Sub_scene[0], 2);
    }
}

TEST_F(RotationFixture, ListsThatShowNothingOrOneNetwork) {
    struct Case {
        const char* what;
        const char* value;
        bool mobile, video, quick;
        std::vector<Net> shows;
        // Expected Sub_scene value once all requests of the case are made. With nothing ready,
        // each request passes indexes 0, 1 and 2 and rests on 2; a list of one entry stays on 0.
        int endPosition;
    };
    const Case cases[] = {
        {"nothing ready",
         "ADMOBINTERSTITIAL,UNITYADS,APPLOVININTERSTITIAL",
         false,
         false,
         false,
         {None, None, None},
         2},
        {"one entry", "UNITYADS", true, true, true, {Video, Video, Video}, 0},
        {"start-app alone", "STARTAPPINTERSTITIAL", true, true, true, {None, None}, 0},
        {"chartboost goes to the first network", "CHARTBOOST", true, true, true, {Mobile, Mobile}, 0},
        {"facebook goes to the first network", "FACEBOOKINTERSTITIAL", true, true, true, {Mobile}, 0},
    };
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh slot each time: the rotation state of a slot lives for the run.
        const int use = slot++ % 5;
        // Both positions return to -1, so the first request of a case starts at the top of its
        // list even if the slot was used before.
        s->sceneNumb[use] = -1;
        s->Sub_scene[use] = -1;
        list(c.value, use);
        for (Net e : c.shows) {
            ready(c.mobile, c.video, c.quick);
            const int loads = s->admob->interstitial->loadCount();
            EXPECT_EQ(request(use), e);
            // Converted to std::string so that the text is compared and not two pointers. The
            // unchanged load count shows that this entry does not fall through to the first
            // network.
            if (std::string(c.value) == "STARTAPPINTERSTITIAL") {
                EXPECT_EQ(s->admob->interstitial->loadCount(), loads);
            }
        }
        EXPECT_EQ(s->Sub_scene[use], c.endPosition);
    }
}

// All networks are ready, so None can only come from the slot: 3, 5 and 9 have no list here and -1
// is no slot at all.
TEST_F(RotationFixture, UnsetListsAndUnknownSlotsShowNothing) {
    ready(true, true, true);
    for (int slot : {3, 5, 9, -1}) {
        EXPECT_EQ(request(slot), None) << slot;
        // Slot -1 cannot be used as an index, so only its request is checked.
        if (slot >= 0) {
            EXPECT_EQ(s->sceneNumb[slot], -1) << slot;
        }
    }
}

// Unlike interstitials, every rewarded request starts at the first entry and moves on when that
// one cannot show. For the second case the video network is first and ready, so it answers 2; in
// the third it is not ready and the request falls to the first network, 1.
TEST_F(AdsFixture, RewardedVideosAreTriedInListOrderFromTheTop) {
    AdsSequence& s = makeSequencer();
    s.admobrewarded->initialize("rew");
    VideoAds::instance().initialize("game");
    networks().completeLoads();
    struct Case {
        const char* value;
        bool mobileReady, videoReady;
        int shows;  // 0 none, 1 first network, 2 second network
    };
    const Case cases[] = {
        {"FACEBOOKREWARDED,ADMOBREWARDEDVIDEO", true, true, 1},
        {"UNITYADSREWARDEDVIDEO,ADMOBREWARDEDVIDEO", false, true, 2},
        {"UNITYADSREWARDEDVIDEO,ADMOBREWARDEDVIDEO", true, false, 1},
        {"ADMOBREWARDEDVIDEO,UNITYADSREWARDEDVIDEO", true, true, 1},
        {"FACEBOOKREWARDED", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        s.InspectorRewardAdsInit(game::Reader::splitList(c.value), 3);
        for (int round = 0; round < 2; ++round) {  // no rotation: the same answer twice
            s.admobrewarded->rewarded->setLoaded(c.mobileReady);
            VideoAds::instance().setReady(VideoAds::kRewardedPlacement, c.videoReady);
            s.ShowRewardedAds(3);
            int shown = 0;
            if (c.mobileReady && !s.admobrewarded->rewarded->isLoaded()) shown = 1;
            if (c.videoReady && !VideoAds::instance().isReady(VideoAds::kRewardedPlacement)) shown = 2;
            EXPECT_EQ(shown, c.shows);
            // Checked while the overlay is still up: the flag has to be true after a request that
            // showed a video and false after one that showed none.
            EXPECT_EQ(s.runRewarded, c.shows != 0);
            networks().closeOverlay();
        }
    }
}

// Mode 2 creates no banner, mode 0 fills bannerView and mode 1 fills bannerViewloading, so the two
// banners can exist side by side.
TEST_F(AdsFixture, BannerModes) {
    AdsSequence& s = makeSequencer();
    s.ShowBannerAds(2);
    EXPECT_FALSE(s.admobBanner->bannerView);
    EXPECT_FALSE(s.admobBanner->bannerViewloading);

    // No saved key: the banner is asked for with an empty identifier.
    s.ShowBannerAds(0);
    ASSERT_TRUE(s.admobBanner->bannerView);
    EXPECT_EQ(s.admobBanner->bannerView->adUnitId(), "");
    EXPECT_EQ(s.admobBanner->adSize.width, 250);
    EXPECT_EQ(s.admobBanner->adSize.height, 50);
    EXPECT_EQ(count(""), 1);

    // Saved after the sequencer was made and the first banner requested, yet the second banner
    // carries it: the identifier is looked up when a banner is asked for.
    prefs().setString("ID_2", "banner-7");
    s.ShowBannerAds(1);
    ASSERT_TRUE(s.admobBanner->bannerViewloading);
    EXPECT_EQ(s.admobBanner->bannerViewloading->adUnitId(), "banner-7");
    EXPECT_EQ(s.admobBanner->bannerViewloading->size().width, 0);  // full width
    networks().completeLoads();
    EXPECT_TRUE(s.admobBanner->bannerView->isVisible());
    EXPECT_TRUE(s.admobBanner->bannerViewloading->isVisible());
    EXPECT_EQ(networks().counts().banners, 2);

    // One call hides both banners. The view objects stay in place, which is why they can still be
    // queried below.
    s.DestroyBannerAds();
    EXPECT_FALSE(s.admobBanner->bannerView->isVisible());
    EXPECT_FALSE(s.admobBanner->bannerViewloading->isVisible());
}

// The addresses of a and b serve as subscription tokens; their values are not used. The first
// raise adds 1 and 2, the second only 2 because a has left, and the third adds nothing.
TEST_F(AdsFixture, TheCompletionEventCallsItsSubscribersInOrder) {
    AdsSequence& s = makeSequencer();
    std::vector<int> calls;
    int a = 0, b = 0;
    AdsSequence::onRewardedVideoAdCompletedEvent.subscribe(&a, [&] { calls.push_back(1); });
    AdsSequence::onRewardedVideoAdCompletedEvent.subscribe(&b, [&] { calls.push_back(2); });
    s.onRewardedVideoAdCompleted();
    AdsSequence::onRewardedVideoAdCompletedEvent.unsubscribe(&a);
    s.onRewardedVideoAdCompleted();
    AdsSequence::onRewardedVideoAdCompletedEvent.unsubscribe(&b);
    s.onRewardedVideoAdCompleted();  // no subscriber: nothing
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(AdsSequenceEvent, SubscribingIsSafeAgainstARaiseFromAnotherThread) {
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    int keep = 0;
    AdsSequence::onRewardedVideoAdCompletedEvent.subscribe(&keep, [&] { ++calls; });
    // Raises without pause until stop is set. The test waits for a first call before going on, so
    // that the subscriptions below overlap with running raises.
    std::thread raiser([&] {
        while (!stop) AdsSequence::onRewardedVideoAdCompletedEvent.raise();
    });
    while (calls == 0) std::this_thread::yield();
    int tokens[64];
    // 200 rounds of 64 tokens make 12,800 subscriptions and as many removals while the other
    // thread keeps raising.
    for (int round = 0; round < 200; ++round) {
        for (int& t : tokens) AdsSequence::onRewardedVideoAdCompletedEvent.subscribe(&t, [] {});
        for (int& t : tokens) AdsSequence::onRewardedVideoAdCompletedEvent.unsubscribe(&t);
    }
    stop = true;
    // Joined before the last removal and before the locals captured by the lambdas go out of
    // scope.
    raiser.join();
    AdsSequence::onRewardedVideoAdCompletedEvent.unsubscribe(&keep);
    EXPECT_GT(calls.load(), 0);
    EXPECT_TRUE(AdsSequence::onRewardedVideoAdCompletedEvent.empty());
}
