// The character shop: browsing with wrap-around, buying with the stored score, no purchase offered
// with too little, the mark on the character worn, and the video reward paid by a watched video.

#include <gtest/gtest.h>

#include "game/ads/AdsSequence.h"
#include "game/ads/adAvailable.h"
#include "game/level/PrefKeys.h"
#include "game/menus/CharacterShop.h"
#include "game/menus/UIManager.h"
#include "game/menus/WatchVideoType.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/packages/i18n/Localize.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// Builds a bare shop from hand-made objects and drives it through its public calls: browse, offer,
// buy, play. Each test calls open first, then reads the result from two places: the active flags
// and texts of the widgets, and the stored preferences. The fixture's pointers mean nothing before
// open has run. The scene test at the end leaves the fixture aside and loads the real scenes,
// because the video reward needs the ad layer and the menu manager.
class ShopTest : public ::testing::Test {
protected:
    TestWorld t;
    game::CharacterShop* shop = nullptr;
    engine::SceneObject *buyBtn, *playBtn, *buyPnl, *videoPanel, *tag;
    engine::ui::Text *score, *price, *buyText;
    engine::SceneObject* equipped;
    engine::SceneObject* characters[3];

    // Builds the shop over the given score. A negative value writes no score at all, so a test can
    // tell an empty store from a stored 0. The score goes in before the shop exists, and the
    // closing step runs only once every field is wired, so the shop's first frame sees both.
    void open(int storedScore) {
        if (storedScore >= 0) t->prefs().setInt(game::keys::kScore, storedScore);
        buyBtn = t.make("Buy");
        playBtn = t.make("Play");
        buyPnl = t.make("BuyPanel");
        videoPanel = t.make("VideoPanel");
        videoPanel->setActive(false);
        score = t.makeWith<engine::ui::Text>("Score");
        tag = t.make("PriceTag");
        price = t.add<engine::ui::Text>(t.make("Price", tag));
        const char* names[] = {"Robo", "Ninja", "Gold"};
        buyText = t.add<engine::ui::Text>(t.make("BuyLabel", buyBtn));
        auto* buyLabel = t.add<engine::i18n::Localize>(&buyText->object());
        equipped = t.make("Equipped");
        shop = t.makeWith<game::CharacterShop>("Shop");
        shop->buyLabel = buyLabel;
        shop->equippedTag = equipped;
        for (int i = 0; i < 3; ++i) {
            characters[i] = t.make(names[i]);
            characters[i]->setActive(false);
            // Prices are 0, 500 and 1000. The object names Robo, Ninja and Gold are also the
            // preference keys under which ownership is stored.
            shop->PlayerData[static_cast<std::size_t>(i)] = {characters[i], i * 500};
        }
        shop->buyBtn = buyBtn;
        shop->playbtn = playBtn;
        shop->BuyPnl = buyPnl;
        shop->watchVideoPanel = videoPanel;
        shop->scoretxt = score;
        shop->Playerprice = price;
        t.step();
    }
    // The three widgets must agree: Play shown, Buy and the price tag hidden. This is not the
    // plain opposite of forSaleView, since a mixed state fails both.
    bool ownedView() const { return !buyBtn->activeSelf() && playBtn->activeSelf() && !tag->activeSelf(); }
    bool forSaleView() const { return buyBtn->activeSelf() && !playBtn->activeSelf() && tag->activeSelf(); }
    int stored(std::string_view key) { return t->prefs().getInt(key); }
};

TEST_F(ShopTest, StartsOnTheFirstCharacterOwnedShowingTheStoredScore) {
    open(-1);
    EXPECT_EQ(score->text, "0") << "an empty store shows 0";
    EXPECT_TRUE(ownedView());
    EXPECT_TRUE(characters[0]->activeSelf());
    EXPECT_EQ(stored("Robo"), 1) << "the first character is always owned";
}

TEST_F(ShopTest, BrowsingWrapsAroundBothWays) {
    open(100);
    // From index 0 one step back lands on 2, the last of three, priced 2 * 500 = 1000; the next
    // step forward returns to 0.
    shop->PreviousPlayer();
    EXPECT_EQ(shop->textureNo, 2);
    EXPECT_TRUE(characters[2]->activeSelf());
    EXPECT_FALSE(characters[0]->activeSelf());
    EXPECT_TRUE(forSaleView());
    EXPECT_EQ(price->text, "1000");
    shop->NextPlayer();
    EXPECT_EQ(shop->textureNo, 0);
    EXPECT_TRUE(ownedView());
    shop->NextPlayer();
    EXPECT_EQ(shop->textureNo, 1);
    EXPECT_EQ(price->text, "500");
}

TEST_F(ShopTest, BuyingSpendsTheStoredScoreAndTheNextPriceMeetsTheLoweredScore) {
    open(1000);
    shop->NextPlayer();
    shop->BuyNow();  // 1000 >= 500
    EXPECT_TRUE(ownedView());
    EXPECT_FALSE(buyPnl->activeSelf());
    EXPECT_EQ(stored("Ninja"), 1);
    // 1000 - 500 leaves 500, and the purchase also stores index 1 as the character worn.
    EXPECT_EQ(stored(game::keys::kScore), 500);
    EXPECT_EQ(stored(game::keys::kSetTexture), 1);
    EXPECT_EQ(score->text, "500");

    shop->NextPlayer();
    // The first purchase closed the panel, so it is opened again; otherwise the check that a
    // refusal closes it would prove nothing.
    buyPnl->setActive(true);
    shop->BuyNow();  // 500 < 1000
    EXPECT_EQ(stored("Gold"), 0);
    EXPECT_TRUE(videoPanel->activeSelf());
    EXPECT_FALSE(buyPnl->activeSelf());
    EXPECT_EQ(stored(game::keys::kScore), 500);

    // The score changes while the shop stays on Gold, so BuyNow has to read the stored value at
    // the moment of buying: 1000 - 1000 leaves 0.
    t->prefs().setInt(game::keys::kScore, 1000);
    shop->BuyNow();  // a score equal to the price buys
    EXPECT_EQ(stored("Gold"), 1);
    EXPECT_EQ(stored(game::keys::kScore), 0);
    shop->PreviousPlayer();
    EXPECT_TRUE(ownedView()) << "a bought character stays owned";
}

TEST_F(ShopTest, TooLittleScoreOffersNoPurchaseButTheVideo) {
    open(400);
    shop->NextPlayer();  // 500
    EXPECT_EQ(buyText->text, "Get coins") << "no Buy with too little";
    shop->OfferPurchase();
    EXPECT_TRUE(videoPanel->activeSelf());
    EXPECT_FALSE(buyPnl->activeSelf());
    // Hidden again by hand, so that the last offer can show that it leaves the video panel closed.
    videoPanel->setActive(false);
    shop->NextPlayer();  // 1000
    EXPECT_EQ(buyText->text, "Get coins");
    shop->PreviousPlayer();  // back to 500: 400 is still too little
    EXPECT_EQ(buyText->text, "Get coins");

    t->prefs().setInt(game::keys::kScore, 500);
    // The score was written behind the shop's back; stepping to 1000 and back to 500 makes it
    // choose the label again.
    shop->NextPlayer();
    shop->PreviousPlayer();
    EXPECT_EQ(buyText->text, "Buy") << "exactly the price buys";
    shop->OfferPurchase();
    EXPECT_TRUE(buyPnl->activeSelf());
    EXPECT_FALSE(videoPanel->activeSelf());
    EXPECT_EQ(stored(game::keys::kScore), 500) << "the offer itself spends nothing";
}

TEST_F(ShopTest, TheEquippedCharacterIsMarked) {
    open(1000);
    EXPECT_TRUE(equipped->activeSelf()) << "an empty store starts with the first character";
    shop->NextPlayer();
    EXPECT_FALSE(equipped->activeSelf()) << "a character for sale is not worn";
    shop->BuyNow();
    EXPECT_TRUE(equipped->activeSelf()) << "a bought character is put on";
    // Back on index 0 while the purchase left 1 stored as worn; play then stores 0 and the mark
    // returns.
    shop->PreviousPlayer();
    EXPECT_FALSE(equipped->activeSelf()) << "owned, but not the one worn";
    shop->play();
    EXPECT_TRUE(equipped->activeSelf()) << "chosen for play";
}

TEST_F(ShopTest, PlayStoresTheCharacterOnShowAndGoesToTheLevelSelection) {
    open(0);
    shop->PreviousPlayer();
    shop->play();
    // The scene change is looked at only after a frame has run.
    t.step();
    EXPECT_EQ(stored(game::keys::kSetTexture), 2) << "the character on show, owned or not";
    EXPECT_EQ(t->activeScene().name, "LevelSelection");
}

// The video offer in the shipped shop, behind the shipped main menu's managers: the watch button asks
// the ad layer for a rewarded video and the shop pays when that video completes, once; with no video
// to show it is dimmed and says so, and pays nothing.
TEST(ShopSceneTest, TheVideoOfferPaysForAWatchedVideoOnlyAndSaysWhenThereIsNone) {
    TestWorld t(TestWorld::Options::game());
    t->prefs().setInt(game::keys::kScore, 100);
    // The main menu comes first because the ad sequence and the menu manager used below must
    // already be there when the shop is loaded; the assertions check that both are still alive in
    // it.
    t->loadSceneNow("MainMenu");
    t.step(2);
    t->loadSceneNow("Shop");
    t.step(3);
    auto* shop = t->find("Shop")->getComponent<game::CharacterShop>();
    ASSERT_NE(shop, nullptr);
    game::AdsSequence* ads = game::AdsSequence::instance.get();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(game::UIManager::ins);
    auto text = [&](const char* path) { return t->findByPath(path)->getComponent<engine::ui::Text>()->text; };
    auto* watch = t->findByPath("Canvas/WatchVideoPnl/WatchButton")->getComponent<engine::ui::Button>();
    ASSERT_NE(watch, nullptr);

    shop->NextPlayer();
    shop->OfferPurchase();  // 100 is too little
    ads->NoInternet = true;
    // The button follows the ad flags as frames run, so each change of the flags is followed by
    // steps before it is read.
    t.step(2);
    EXPECT_FALSE(watch->interactable);
    EXPECT_EQ(text("Canvas/WatchVideoPnl/WatchButton/Label"), "No video available");
    // With no video to show, this call must leave no claim behind that the completion event below
    // could pay out.
    shop->WatchVideo();
    game::AdsSequence::onRewardedVideoAdCompletedEvent.raise();  // a video another part of the game showed
    EXPECT_EQ(t->prefs().getInt(game::keys::kScore), 100) << "nothing without a video of the shop's own";

    ads->NoInternet = false;
    game::adAvailable::AdmobRewardLoaded = true;
    t.step(2);
    EXPECT_TRUE(watch->interactable);
    EXPECT_EQ(text("Canvas/WatchVideoPnl/WatchButton/Label"), "Watch");
    shop->WatchVideo();
    EXPECT_EQ(t->prefs().getInt(game::keys::kScore), 100) << "nothing at once";
    EXPECT_EQ(game::UIManager::ins->watchVideoType, game::WatchVideoType::Coins) << "the coins reward was asked for";
    game::AdsSequence::onRewardedVideoAdCompletedEvent.raise();  // the adapter: watched to the end
    // The stored 100 plus a reward of 1000.
    EXPECT_EQ(t->prefs().getInt(game::keys::kScore), 1100);
    EXPECT_EQ(text("Canvas/ScoreBox/Score"), "1100");
    EXPECT_FALSE(t->findByPath("Canvas/WatchVideoPnl")->activeSelf());
    // A second completion without a new WatchVideo call finds nothing left to pay.
    game::AdsSequence::onRewardedVideoAdCompletedEvent.raise();
    EXPECT_EQ(t->prefs().getInt(game::keys::kScore), 1100) << "one video pays once";
    // The flag does not belong to this test's world and would stay set for later tests in the same
    // program.
    game::adAvailable::AdmobRewardLoaded = false;
}

}  // namespace
