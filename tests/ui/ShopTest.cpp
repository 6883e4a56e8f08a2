// The character shop: browsing with wrap-around, buying with the stored score, the video reward.

#include <gtest/gtest.h>

#include "level/PrefKeys.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/inappurchase.h"

namespace {

using testing_support::TestWorld;

// Each test calls open() first, because the raw pointers below have no usable value until it has
// filled them.
class ShopTest : public ::testing::Test {
protected:
    TestWorld t;
    game::inappurchase* shop = nullptr;
    engine::SceneObject *buyBtn, *playBtn, *buyPnl, *videoPanel, *tag;
    engine::ui::Text *score, *price;
    engine::SceneObject* characters[3];

    // A negative score writes nothing, so open(-1) tests an empty store while open(0) tests a
    // stored zero. The score goes in before the shop exists, so the shop finds it when it starts.
    void open(int storedScore) {
        if (storedScore >= 0) t->prefs().setInt(game::keys::kScore, storedScore);
        buyBtn = t.make("Buy");
        playBtn = t.make("Play");
        buyPnl = t.make("BuyPanel");
        videoPanel = t.make("VideoPanel");
        videoPanel->setActive(false);
        score = t.makeWith<engine::ui::Text>("Score");
        tag = t.make("PriceTag");
        // The price text is a child of the tag. The shop is handed only the text, yet the two
        // views below check the tag that holds it.
        price = t.add<engine::ui::Text>(t.make("Price", tag));
        const char* names[] = {"Robo", "Ninja", "Gold"};
        shop = t.makeWith<game::inappurchase>("Shop");
        for (int i = 0; i < 3; ++i) {
            characters[i] = t.make(names[i]);
            characters[i]->setActive(false);
            // Prices come out as 0, 500 and 1000. The object names double as the keys under which
            // the tests look up ownership, so renaming one here means changing the stored() checks
            // too.
            shop->PlayerData[static_cast<std::size_t>(i)] = {characters[i], i * 500};
        }
        shop->buyBtn = buyBtn;
        shop->playbtn = playBtn;
        shop->BuyPnl = buyPnl;
        shop->watchVideoPanel = videoPanel;
        shop->scoretxt = score;
        shop->Playerprice = price;
        // The first frame runs only after every field is wired, so the shop's start-up work sees
        // the buttons, panels and texts.
        t.step();
    }
    // Each view checks all three objects, so a half-switched shop, such as one with both buttons
    // showing, matches neither view.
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
    // Stepping back from index 0 of three lands on 2, whose price is 2 * 500 = 1000; the step
    // forward then wraps from 2 to 0.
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
    // 1000 - 500 leaves 500, and the purchase also stores index 1 as the chosen character.
    EXPECT_EQ(stored(game::keys::kScore), 500);
    EXPECT_EQ(stored(game::keys::kSetTexture), 1);
    EXPECT_EQ(score->text, "500");

    shop->NextPlayer();
    // The panel is opened by hand so that finding it closed afterwards proves the refused purchase
    // closed it.
    buyPnl->setActive(true);
    shop->BuyNow();  // 500 < 1000
    EXPECT_EQ(stored("Gold"), 0);
    EXPECT_TRUE(videoPanel->activeSelf());
    EXPECT_FALSE(buyPnl->activeSelf());
    EXPECT_EQ(stored(game::keys::kScore), 500);

    // The score is changed in the store behind the shop's back. The purchase going through shows
    // that BuyNow reads the stored value at the moment of buying.
    t->prefs().setInt(game::keys::kScore, 1000);
    shop->BuyNow();  // a score equal to the price buys
    EXPECT_EQ(stored("Gold"), 1);
    EXPECT_EQ(stored(game::keys::kScore), 0);
    shop->PreviousPlayer();
    EXPECT_TRUE(ownedView()) << "a bought character stays owned";
}

TEST_F(ShopTest, WatchVideoAddsAThousandAtOnceAndShowsTheForSaleView) {
    open(250);
    videoPanel->setActive(true);
    shop->WatchVideo();
    // 250 + 1000 = 1250, checked without a step in between, so the reward has to land within the
    // call itself.
    EXPECT_EQ(stored(game::keys::kScore), 1250);
    EXPECT_EQ(score->text, "1250");
    EXPECT_TRUE(forSaleView());
    EXPECT_FALSE(videoPanel->activeSelf());

    buyPnl->setActive(true);
    shop->BuyLater();
    EXPECT_FALSE(buyPnl->activeSelf());
    shop->ifVideoNotWatched();
    EXPECT_TRUE(forSaleView());
    EXPECT_EQ(stored(game::keys::kScore), 1250);
}

TEST_F(ShopTest, PlayStoresTheCharacterOnShowAndGoesToTheLevelSelection) {
    open(0);
    // Wraps to the third character, which costs 1000 and cannot have been bought with a score of
    // 0.
    shop->PreviousPlayer();
    shop->play();
    // The active scene is read only after a frame has passed, which gives the requested scene
    // change time to happen.
    t.step();
    EXPECT_EQ(stored(game::keys::kSetTexture), 2) << "the character on show, owned or not";
    EXPECT_EQ(t->activeScene().name, "LevelSelection");
}

}  // namespace
