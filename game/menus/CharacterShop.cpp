/*
 * Runs the shop as a view over the preference store, which holds the cash, the ownership flags and
 * the chosen skin; scorecount is a copy for the label and the purchase sum. Browsing moves
 * textureNo, and the steps that change what is shown end in showCharacter, which reads the store
 * again and redraws the view. A purchase goes from OfferPurchase, which only opens a panel, to
 * BuyNow, which checks the price, to buy, which takes it. Video rewards come back through a
 * class-wide event that the shop hears while enabled.
 */
#include "game/menus/CharacterShop.h"

#include <fmt/format.h>

#include "game/ads/AdsSequence.h"
#include "game/ads/adAvailable.h"
#include "game/level/PrefKeys.h"
#include "game/menus/UIManager.h"
#include "game/menus/WatchVideoType.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/i18n/Localize.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

void Playerinfo::describe(engine::Describe<Playerinfo>& d) {
    d.field("Player", &Playerinfo::Player).field("Price", &Playerinfo::Price);
}

void CharacterShop::describe(engine::Describe<CharacterShop>& d) {
    d.field("buyBtn", &CharacterShop::buyBtn)
        .field("BuyPnl", &CharacterShop::BuyPnl)
        .field("playbtn", &CharacterShop::playbtn)
        .field("scoretxt", &CharacterShop::scoretxt)
        .field("Playerprice", &CharacterShop::Playerprice)
        .field("textureNo", &CharacterShop::textureNo)
        .field("watchVideoPanel", &CharacterShop::watchVideoPanel)
        .field("PlayerData", &CharacterShop::PlayerData)
        .field("buyLabel", &CharacterShop::buyLabel)
        .field("watchBtn", &CharacterShop::watchBtn)
        .field("watchLabel", &CharacterShop::watchLabel)
        .field("equippedTag", &CharacterShop::equippedTag)
        .method("OfferPurchase", &CharacterShop::OfferPurchase)
        .method("NextPlayer", &CharacterShop::NextPlayer)
        .method("PreviousPlayer", &CharacterShop::PreviousPlayer)
        .method("BuyNow", &CharacterShop::BuyNow)
        .method("buy", &CharacterShop::buy)
        .method("BuyLater", &CharacterShop::BuyLater)
        .method("WatchVideo", &CharacterShop::WatchVideo)
        .method("ifVideoWatched", &CharacterShop::ifVideoWatched)
        .method("ifVideoNotWatched", &CharacterShop::ifVideoNotWatched)
        .method("play", &CharacterShop::play)
        .method("GotoHome", &CharacterShop::GotoHome);
}

void CharacterShop::setActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->setActive(active);
}

// Null when there is no price label or the label has no parent, so callers test the result before
// using it.
engine::SceneObject* CharacterShop::priceTag() const {
    if (!Playerprice) return nullptr;
    engine::Transform* parent = Playerprice->transform().parent();
    return parent ? &parent->object() : nullptr;
}

void CharacterShop::showOwned() {
    setActive(buyBtn, false);
    setActive(playbtn, true);
    if (auto* tag = priceTag()) tag->setActive(false);
}

void CharacterShop::showForSale() {
    setActive(buyBtn, true);
    setActive(playbtn, false);
    if (auto* tag = priceTag()) tag->setActive(true);
}

// Writes scorecount as it stands; callers bring it up to date from the store first.
void CharacterShop::showScore() {
    if (scoretxt) scoretxt->setText(fmt::format("{}", scorecount));
}

void CharacterShop::onFirstFrame() {
    // Starts from the owned view, which is also what remains if the character table turns out to
    // be unusable below.
    showOwned();
    scorecount = engine::prefs().getInt(keys::kScore);
    showScore();
    textureNo = 0;
    if (PlayerData.empty() || !PlayerData[0].Player) {
        engine::logf("Shop {}: PlayerData needs at least one character with its Player object set", object().path());
        return;
    }
    PlayerData[0].Player->setActive(true);
    // The first character's flag must be stored before showCharacter reads it, otherwise a new
    // player would see that character offered for sale.
    engine::prefs().setInt(PlayerData[0].Player->name(), 1);
    showCharacter();
}

void CharacterShop::onEnable() {
    // Keeps the shop to one entry in the event. Unsubscribing removes a single entry, so a second
    // one would outlive the shop's own leave.
    if (m_subscribed) return;
    UIManager::watchVideoCoin.subscribe(this, &CharacterShop::ifVideoWatched);
    m_subscribed = true;
}

// Reached from both disabling and removal; the flag turns the second call into a no-op.
void CharacterShop::leaveVideoEvent() {
    if (!m_subscribed) return;
    UIManager::watchVideoCoin.unsubscribe(this, &CharacterShop::ifVideoWatched);
    m_subscribed = false;
}

void CharacterShop::onDisable() { leaveVideoEvent(); }

// A world torn down without disabling its objects must not leave this shop in the class-wide event.
void CharacterShop::onRemove() { leaveVideoEvent(); }

bool CharacterShop::videoAvailable() {
    const AdsSequence* ads = AdsSequence::instance.get();
    // Being offline outweighs the loaded flags: a video that has already loaded still counts as
    // unavailable.
    if (!ads || ads->NoInternet) return false;
    return adAvailable::UnityRewardLoaded || adAvailable::AdmobRewardLoaded || adAvailable::FbRewardLoaded;
}

void CharacterShop::onUpdate() {
    // A hidden panel is left alone; the first update after it opens brings the button in line with
    // the ad state.
    if (!watchVideoPanel || !watchVideoPanel->activeInHierarchy()) return;
    // The panel may stay open while a video loads or the connection drops: it follows the ad layer.
    const bool available = videoAvailable();
    // Writes to the button only on a change. m_availabilityShown forces the first write, because
    // m_shownAvailable starts false and would otherwise match an unavailable video and leave the
    // button as designed.
    if (m_availabilityShown && available == m_shownAvailable) return;
    m_availabilityShown = true;
    m_shownAvailable = available;
    if (watchBtn) watchBtn->interactable = available;
    if (watchLabel) watchLabel->setTerm(available ? "shop_watch" : "shop_no_video");
}

bool CharacterShop::affordable() const {
    if (textureNo < 0 || static_cast<std::size_t>(textureNo) >= PlayerData.size()) return false;
    // Compares with the stored cash rather than scorecount, so the answer holds even if the label
    // lags behind. A price equal to the cash is affordable.
    return engine::prefs().getInt(keys::kScore) >= PlayerData[static_cast<std::size_t>(textureNo)].Price;
}

// Safe to call again after any change, as it derives the whole view from textureNo and the store.
// An index outside the table leaves the previous view in place.
void CharacterShop::showCharacter() {
    if (textureNo < 0 || static_cast<std::size_t>(textureNo) >= PlayerData.size()) return;
    const Playerinfo& shown = PlayerData[static_cast<std::size_t>(textureNo)];
    // Ownership is looked up by object name, so renaming a character's object loses the purchases
    // stored under the old name. An entry without an object counts as not owned.
    if (shown.Player && engine::prefs().getInt(shown.Player->name()) == 1) {
        showOwned();
    } else {
        showForSale();
        if (Playerprice) Playerprice->setText(fmt::format("{}", shown.Price));
    }
    if (buyLabel) buyLabel->setTerm(affordable() ? "shop_buy" : "shop_get_coins");
    if (equippedTag) {
        const bool owned = shown.Player && engine::prefs().getInt(shown.Player->name()) == 1;
        // Needs ownership as well as the index, since an absent skin key reads 0 and so already
        // equals the first index.
        equippedTag->setActive(owned && engine::prefs().getInt(keys::kSetTexture) == textureNo);
    }
}

void CharacterShop::browse(int step) {
    const int n = static_cast<int>(PlayerData.size());
    if (n == 0) return;
    const int old = textureNo;
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder. With 3 characters, stepping back from 0 gives -1, then 2, the last one; stepping
    // forward from 2 gives 3, then 0.
    textureNo = ((old + step) % n + n) % n;
    // Hides the old character before showing the new one. With a single character both are the
    // same object, and this order leaves it visible.
    setActive(PlayerData[static_cast<std::size_t>((old % n + n) % n)].Player, false);
    setActive(PlayerData[static_cast<std::size_t>(textureNo)].Player, true);
    showCharacter();
}

void CharacterShop::NextPlayer() { browse(1); }

void CharacterShop::PreviousPlayer() { browse(-1); }

void CharacterShop::BuyNow() {
    // Read again because buy subtracts from scorecount and stores the result; an outdated copy
    // would overwrite cash that changed elsewhere.
    scorecount = engine::prefs().getInt(keys::kScore);
    if (textureNo < 0 || static_cast<std::size_t>(textureNo) >= PlayerData.size()) return;
    if (scorecount >= PlayerData[static_cast<std::size_t>(textureNo)].Price) {
        buy();
    } else {
        setActive(watchVideoPanel, true);
        setActive(BuyPnl, false);
    }
}

// Relies on the caller for the price check and for a current scorecount; BuyNow provides both.
void CharacterShop::buy() {
    setActive(playbtn, true);
    setActive(buyBtn, false);
    if (auto* tag = priceTag()) tag->setActive(false);
    setActive(BuyPnl, false);
    // Nothing is charged or recorded for an index outside the table.
    if (textureNo < 0 || static_cast<std::size_t>(textureNo) >= PlayerData.size()) return;
    const Playerinfo& bought = PlayerData[static_cast<std::size_t>(textureNo)];
    if (bought.Player) engine::prefs().setInt(bought.Player->name(), 1);
    // With 2500 in scorecount and a price of 2000, 500 is stored and shown.
    scorecount -= bought.Price;
    engine::prefs().setInt(keys::kScore, scorecount);
    // A bought character becomes the chosen skin at once, without pressing play.
    engine::prefs().setInt(keys::kSetTexture, textureNo);
    showScore();
    // Must follow the writes above, as it reads the new flag, cash and skin back from the store.
    showCharacter();
}

void CharacterShop::BuyLater() {
    setActive(BuyPnl, false);
    setActive(buyBtn, true);
    if (auto* tag = priceTag()) tag->setActive(true);
}

// Takes no cash; it only picks the panel. BuyNow repeats the price check when the purchase is
// confirmed.
void CharacterShop::OfferPurchase() {
    if (affordable()) {
        setActive(BuyPnl, true);
    } else {
        setActive(watchVideoPanel, true);
        setActive(BuyPnl, false);
    }
}

void CharacterShop::WatchVideo() {
    if (!videoAvailable()) {
        engine::log("Shop: no rewarded video can be shown now; nothing is paid");
        return;
    }
    UIManager* ui = UIManager::ins.get();
    if (!ui) {
        engine::log("Shop: no menu manager to ask the ad layer for a video; nothing is paid");
        return;
    }
    // Set before the request, so a reward raised during the call is already recognised as this
    // shop's.
    m_videoAsked = true;
    ui->WatchRewardedVideo(static_cast<int>(WatchVideoType::Coins));
}

void CharacterShop::ifVideoWatched() {
    // Any completed coins video reaches this event; only one this shop asked for pays, and only once.
    if (!m_videoAsked) return;
    m_videoAsked = false;
    setActive(watchVideoPanel, false);
    // Adds to the stored cash rather than to scorecount, keeping changes made while the video ran:
    // 300 becomes 1300. The cash may now cover the price, so the view is redrawn below.
    engine::prefs().setInt(keys::kScore, engine::prefs().getInt(keys::kScore) + kVideoReward);
    scorecount = engine::prefs().getInt(keys::kScore);
    showScore();
    showCharacter();
}

// Withdraws the request, so a coins video completed later for another screen does not pay here.
// The video panel stays open for another try.
void CharacterShop::ifVideoNotWatched() {
    m_videoAsked = false;
    showCharacter();
}

void CharacterShop::play() {
    // Stored before leaving the scene, and before showCharacter, which compares this key with
    // textureNo for the equipped mark.
    engine::prefs().setInt(keys::kSetTexture, textureNo);
    showCharacter();
    if (UIManager* ui = UIManager::ins.get()) {
        ui->MM_PlayLevel();
    } else {
        engine::log("Shop: no menu manager to go on to the level selection; loading it directly");
        world().loadScene("LevelSelection");
    }
}

void CharacterShop::GotoHome() { world().loadScene("MainMenu"); }

}  // namespace game
