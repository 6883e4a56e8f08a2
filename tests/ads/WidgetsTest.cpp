// The ad widgets on buttons and panels.

#include "ads/AdsFixture.h"
#include "game/ads/Ad.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/AdmobInit.h"
#include "game/ads/AdmobrewardedInit.h"
#include "game/ads/LoadRewarded.h"
#include "game/ads/Promo_Image.h"
#include "game/ads/Rewarded_ad.h"
#include "game/ads/ShowNativeBanner.h"
#include "game/ads/UnityInit.h"
#include "game/ads/adAvailable.h"
#include "platform/packages/adnet/MobileAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using ads_test::AdsFixture;
using game::AdsSequence;

namespace {

// Puts the ad widgets on buttons and panels, drives them by presses, by switching panels on and
// off and by advancing game time, and checks what reaches the sequencer and the simulated
// networks. Buttons ask the sequencer for ads, panels tie banners and the pop-up to being enabled,
// and a poller keeps the static reward flags current that decide whether reward buttons can be
// pressed. This helper adds the Button before the widget, so the button is already on the object
// when the widget arrives. Tests that expect an ad must complete the loads first.
template <class W>
W& buttonWith(testing_support::TestWorld& tw, const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = tw.make(name, parent);
    o->addComponent<engine::ui::Button>();
    return *o->addComponent<W>();
}

}  // namespace

TEST_F(AdsFixture, AnInterstitialButtonDoesNothingOffline) {
    AdsSequence& s = makeSequencer();
    s.admob->RequestInterstitial("int");
    s.InspectorInterstitialAdsInit({"ADMOBINTERSTITIAL"}, 0);
    // The ad is loaded before the offline press, so NoInternet is the only difference between the
    // two presses.
    networks().completeLoads();
    auto& ad = buttonWith<game::Ad>(tw, "Play");
    ad.argu = 0;
    s.NoInternet = true;
    ad.object().getComponent<engine::ui::Button>()->press();
    EXPECT_FALSE(networks().overlayShowing());
    s.NoInternet = false;
    ad.object().getComponent<engine::ui::Button>()->press();
    EXPECT_TRUE(networks().overlayShowing());
}

// Every opening of the panel enables the widget again. If each one left a further listener on the
// button, a single press would make several requests, and the load count would rise by more than
// one.
TEST_F(AdsFixture, ARewardedButtonMakesOneRequestPerClickHoweverOftenItsPanelOpened) {
    AdsSequence& s = makeSequencer();
    s.admobrewarded->initialize("rew");
    s.InspectorRewardAdsInit({"ADMOBREWARDEDVIDEO"}, 3);
    engine::SceneObject* panel = tw.make("Panel");
    auto& button = buttonWith<game::Rewarded_ad>(tw, "Watch", panel);
    for (int i = 0; i < 3; ++i) {
        panel->setActive(false);
        panel->setActive(true);
    }
    s.NoInternet = true;  // rewarded buttons ask whatever NoInternet says
    auto& video = *s.admobrewarded->rewarded;
    // With no video loaded, a request turns into a load, which makes requests countable.
    video.setLoaded(false);
    const int loads = video.loadCount();
    button.object().getComponent<engine::ui::Button>()->press();  // nothing loaded: each try starts one load
    EXPECT_EQ(video.loadCount(), loads + 1);
}

// The flag is static, so it is set on the class and not on this widget. One step after each change
// is enough for the button to follow.
TEST_F(AdsFixture, AvailabilityFollowsTheFlagsWithinAFrame) {
    AdsSequence& s = makeSequencer();
    auto& w = buttonWith<game::adAvailable>(tw, "Coins2x");
    auto* button = w.object().getComponent<engine::ui::Button>();
    tw.step();
    EXPECT_FALSE(button->interactable);
    game::adAvailable::AdmobRewardLoaded = true;
    tw.step();
    EXPECT_TRUE(button->interactable);
    game::adAvailable::AdmobRewardLoaded = false;
    tw.step();
    EXPECT_FALSE(button->interactable);
    // Offline the button is left as it is.
    s.NoInternet = true;
    // The flag is still false, so an online step would switch the button off again; it stays on
    // because the widget leaves it alone offline.
    button->interactable = true;
    tw.step();
    EXPECT_TRUE(button->interactable);
}

TEST_F(AdsFixture, RewardedPollingRunsEveryFiveSecondsOfGameTimeOnlineOnly) {
    AdsSequence& s = makeSequencer();
    s.admobrewarded->initialize("rew");
    networks().settings.fillRate = 0.f;  // nothing ever loads, so every poll reloads
    auto* poller = tw.makeWith<game::LoadRewarded>("Poller");
    auto& video = *s.admobrewarded->rewarded;
    s.NoInternet = true;
    // Twelve seconds would cover two polls of five seconds, yet offline the load count must not
    // move.
    int loads = video.loadCount();
    tw.advance(12.0);
    EXPECT_EQ(video.loadCount(), loads);
    s.NoInternet = false;
    // interval holds the time left until the next poll, so this starts a full countdown whatever
    // remained from before. No load is expected after 4.9 seconds, one after 5.1.
    poller->interval = 5.f;
    loads = video.loadCount();
    tw.advance(4.9);
    EXPECT_EQ(video.loadCount(), loads);
    tw.advance(0.2);
    EXPECT_EQ(video.loadCount(), loads + 1);
    // The countdown stands still while the game is stopped.
    tw->time().timeScale = 0.f;
    // Six seconds are longer than a whole interval, so a countdown that ignored timeScale would
    // have polled here.
    tw.advance(6.0);
    EXPECT_EQ(video.loadCount(), loads + 1);
}

TEST_F(AdsFixture, BannerPanelsTieTheBannerAndPopUpToTheirLife) {
    AdsSequence& s = makeSequencer();
    engine::SceneObject* popUp = tw.make("PromoPopUp");
    engine::SceneObject* picture = tw.make("Picture", popUp);
    auto* promo = popUp->addComponent<game::Promo_Image>();
    promo->promoImage = picture->addComponent<engine::ui::Image>();
    tw.step();
    // The entry gets its name and picture by hand, so the pop-up has something to show without any
    // download.
    promo->PromoLinks({"https://s/a"}, {""});
    prefs().setString("ImageName_0", "a.png");
    engine::Texture t;
    t.width = t.height = 2;
    t.rgba.assign(16, 255);
    promo->SaveTexture(t, "a.png");

    // Mode 2: the pop-up, no banner.
    engine::SceneObject* other = tw.make("Other");
    // The object is inactive while the widget is added, so that BanerArgue is already set when the
    // panel is enabled and the widget acts on it.
    other->setActive(false);
    other->addComponent<game::ShowNativeBanner>()->BanerArgue = 2;
    other->setActive(true);
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_FALSE(s.admobBanner->bannerView);

    // A panel going away takes the banners with it, even one another panel asked for.
    engine::SceneObject* success = tw.make("Success");
    success->setActive(false);
    success->addComponent<game::ShowNativeBanner>()->BanerArgue = 1;
    success->setActive(true);
    // Requested directly and not by the panel, to show that the panel's end hides this banner too.
    s.ShowBannerAds(0);
    networks().completeLoads();
    ASSERT_TRUE(s.admobBanner->bannerView && s.admobBanner->bannerViewloading);
    EXPECT_TRUE(s.admobBanner->bannerView->isVisible());
    success->setActive(false);
    EXPECT_FALSE(s.admobBanner->bannerView->isVisible());
    EXPECT_FALSE(s.admobBanner->bannerViewloading->isVisible());
    // The pop-up goes as well, although the panel that brought it up is still active.
    EXPECT_FALSE(picture->activeSelf());
}

TEST_F(AdsFixture, WidgetsWithoutASequencerDoNothing) {
    auto& ad = buttonWith<game::Ad>(tw, "A");
    auto& rewarded = buttonWith<game::Rewarded_ad>(tw, "R");
    auto* panel = tw.make("P");
    panel->addComponent<game::ShowNativeBanner>();
    // With no time left on the countdown, the poll falls due in the steps below and has to cope
    // without a sequencer.
    tw.makeWith<game::LoadRewarded>("L")->interval = 0.f;
    ad.object().getComponent<engine::ui::Button>()->press();
    rewarded.object().getComponent<engine::ui::Button>()->press();
    panel->setActive(false);
    tw.step(3);
    EXPECT_FALSE(networks().overlayShowing());
}

// The presses come at about 0, 3, 26 and 69 seconds, against an interval of 60. The last is only
// some 43 seconds after the third, so a press that was held back does not start the interval anew.
TEST_F(AdsFixture, InterstitialButtonsBringAFullScreenAdAtMostOnceAnInterval) {
    // A player who restarts a failed level again and again meets one interstitial in the interval.
    AdsSequence& s = makeSequencer();
    s.admob->RequestInterstitial("int");
    s.InspectorInterstitialAdsInit({"ADMOBINTERSTITIAL"}, 2);
    networks().completeLoads();
    s.interstitialInterval = 60.f;
    auto& restart = buttonWith<game::Ad>(tw, "Restart");
    restart.argu = 2;
    // Presses, notes whether an overlay came up, then closes it and completes the loads. The fresh
    // ad matters: a later false then means the press was held back and not that nothing was
    // loaded.
    auto click = [&] {
        restart.object().getComponent<engine::ui::Button>()->press();
        const bool shown = networks().overlayShowing();
        tw.advance(3.0);
        networks().closeOverlay();
        tw.step(2);
        networks().completeLoads();
        return shown;
    };
    EXPECT_TRUE(click()) << "the first restart";
    EXPECT_FALSE(click()) << "a restart soon after";
    tw.advance(20.0);
    EXPECT_FALSE(click()) << "still within the interval";
    EXPECT_TRUE(tw.log().containsSubstring("held back"));
    tw.advance(40.0);
    EXPECT_TRUE(click()) << "once the interval has passed";
}

// The success panel's Next button hides the gameplay root in its designer call, which disables the
// button's `Ad` widget and takes its run-time listener away before the listeners run: the press still
// reaches the widget, so the slot 1 interstitial shows.
TEST_F(AdsFixture, TheNextLevelButtonShowsItsInterstitialAlthoughItsPanelGoesAway) {
    AdsSequence& s = makeSequencer();
    s.admob->RequestInterstitial("int");
    s.InspectorInterstitialAdsInit({"ADMOBINTERSTITIAL"}, 1);
    networks().completeLoads();
    engine::SceneObject* tpl = tw->templateObject("resources/UIManager");
    ASSERT_TRUE(tpl);
    engine::SceneObject* ui = tw->instantiate(*tpl);
    tw.step();
    engine::Transform* root = ui->transform().find("Canvas/RootGameplay");
    engine::Transform* panel = ui->transform().find("Canvas/RootGameplay/SuccessPnl");
    ASSERT_TRUE(root && panel);
    // Both the root and the panel inside it have to be active for the button's widget to be
    // enabled.
    root->object().setActive(true);
    panel->object().setActive(true);
    tw.step();
    auto* next =
        ui->transform().find("Canvas/RootGameplay/SuccessPnl/NextButton")->object().getComponent<engine::ui::Button>();
    ASSERT_TRUE(next);
    // Shows that the widget's listener is attached before the press, so its later removal is
    // really part of what is tested.
    EXPECT_EQ(next->onClick.listenerCount(), 1u);
    next->press();
    // The hidden root and the visible overlay belong together: the panel did go away during the
    // press, and the ad came all the same. The count of one shows that the press did not reach the
    // widget twice.
    EXPECT_FALSE(root->object().activeSelf());
    EXPECT_TRUE(networks().overlayShowing());
    EXPECT_EQ(networks().counts().interstitials, 1);
}

// The double-coins and skip buttons are interactable only while a video is there to show: once the
// one loaded video has been watched (and nothing loads again), the polling turns them off.
TEST_F(AdsFixture, RewardButtonsTurnOffWhenTheirVideoIsSpent) {
    AdsSequence& s = makeSequencer();
    s.InspectorRewardAdsInit({"ADMOBREWARDEDVIDEO", "UNITYADSREWARDEDVIDEO"}, 3);
    s.admobrewarded->initialize("rew");
    s.unity->initialize("game");
    tw.makeWith<game::LoadRewarded>("Poller");
    auto& coins = buttonWith<game::adAvailable>(tw, "Btn2xCoins");
    auto* button = coins.object().getComponent<engine::ui::Button>();
    networks().completeLoads();
    // Slightly more than one polling interval of five seconds, so the poller has run once and set
    // the flags.
    tw.advance(5.2);
    ASSERT_TRUE(button->interactable);
    networks().settings.fillRate = 0.f;  // from now on nothing loads
    // Two passes because each network holds one video: the first uses up that of the first list
    // entry, and the second falls through to the other network.
    for (int video = 0; video < 2; ++video) {
        SCOPED_TRACE(video);
        s.ShowRewardedAds(3);
        ASSERT_TRUE(networks().overlayShowing());
        networks().finishCountdown();
        networks().closeOverlay();
        // The flags change only when the poller runs, so each pass waits for another poll.
        tw.advance(5.2);
    }
    EXPECT_FALSE(game::adAvailable::AdmobRewardLoaded);
    EXPECT_FALSE(game::adAvailable::UnityRewardLoaded);
    // One flag is enough to keep the button on, so both must be false before it turns off.
    EXPECT_FALSE(button->interactable);
    s.ShowRewardedAds(3);
    EXPECT_FALSE(networks().overlayShowing());
}
