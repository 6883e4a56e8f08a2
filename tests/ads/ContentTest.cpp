// The ad content of the game's scenes: the sequencer and the Reader in the first scene, the widgets on
// the menu manager's panels.

#include "ads/AdsFixture.h"
#include "game/ads/Ad.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/Promo_Image.h"
#include "game/ads/ShowNativeBanner.h"
#include "game/ads/adAvailable.h"
#include "platform/core/SceneObject.h"
#include "platform/packages/adnet/MobileAds.h"

using ads_test::AdsFixture;
using game::AdsSequence;

// Loads the first scene of the real build list instead of a template, so it checks that the scene
// content itself holds the ad objects. Being offline keeps the Reader from asking for a document.
TEST_F(AdsFixture, TheFirstSceneBringsTheSequencerTheReaderAndAMainMenuBanner) {
    web().setOffline(true);
    tw->loadSceneNow(tw->buildList().front());
    tw.step(3);
    ASSERT_TRUE(AdsSequence::instance);
    AdsSequence& s = *AdsSequence::instance.get();
    EXPECT_EQ(count("Internet Not Available..."), 1);
    EXPECT_TRUE(s.NoInternet);
    EXPECT_TRUE(game::Promo_Image::ins);
    // The main menu's panel asked for the fixed banner (offline nothing fills it).
    ASSERT_TRUE(s.admobBanner->bannerView);
    // The view exists because the panel requested it, but it stays hidden as long as no ad has
    // filled it.
    EXPECT_FALSE(s.admobBanner->bannerView->isVisible());
    auto* play = tw->findByPath("UIManager/Canvas/RootMainMenu/PlayButton");
    ASSERT_TRUE(play);
    ASSERT_TRUE(play->getComponent<game::Ad>());
    // The play button uses slot 0, the one that the MainMenu list of the document fills.
    EXPECT_EQ(play->getComponent<game::Ad>()->argu, 0);
}

// Reads the components straight from the UIManager template, without loading a scene or stepping a
// frame, so only the stored content is checked and no widget has to run.
TEST_F(AdsFixture, TheGamePanelsCarryTheirWidgets) {
    struct Case {
        const char* path;
        int banner;  // -1: no ShowNativeBanner
        int slot;    // -1: no Ad
        bool available;
    };
    const Case cases[] = {
        {"Canvas/RootGameplay/PausePnl", 1, -1, false},
        {"Canvas/RootGameplay/SuccessPnl", 0, -1, false},
        {"Canvas/RootGameplay/FailPnl", 0, -1, false},
        {"Canvas/RootGameplay/SuccessPnl/NextButton", -1, 1, false},
        {"Canvas/RootGameplay/FailPnl/RestartButton", -1, 2, false},
        {"Canvas/RootGameplay/SuccessPnl/Btn2xCoins", -1, -1, true},
        {"Canvas/RootGameplay/FailPnl/BtnSkipLevel", -1, -1, true},
    };
    engine::SceneObject* ui = tw->templateObject("resources/UIManager");
    ASSERT_TRUE(ui);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Transform* t = ui->transform().find(c.path);
        ASSERT_TRUE(t);
        auto* banner = t->object().getComponent<game::ShowNativeBanner>();
        // A missing component is turned into -1, so each row also checks that a panel does not
        // carry a widget it should not have: PausePnl must have banner 1 and no Ad at all.
        EXPECT_EQ(banner ? banner->BanerArgue : -1, c.banner);
        auto* ad = t->object().getComponent<game::Ad>();
        EXPECT_EQ(ad ? ad->argu : -1, c.slot);
        EXPECT_EQ(t->object().getComponent<game::adAvailable>() != nullptr, c.available);
    }
}
