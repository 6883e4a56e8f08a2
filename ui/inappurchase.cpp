/*
 * Runs a character shop in which one entry of a list is on show and the buttons follow whether it
 * is owned. Stepping through the list swaps the visible object and reads its ownership from the
 * preferences, which picks the owned or the for-sale view. A purchase goes from BuyNow, which
 * reloads the score and compares it with the price, to buy, which stores ownership, the reduced
 * score and the chosen index. The member scorecount is a working copy of the stored score, so code
 * that changes one must change the other.
 */
#include "ui/inappurchase.h"

#include <fmt/format.h>

#include "level/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

namespace game {

// The strings are the names under which the members are described, so renaming a member leaves its
// described name alone until the string changes too.
void Playerinfo::describe(engine::Describe<Playerinfo>& d) {
    d.field("Player", &Playerinfo::Player).field("Price", &Playerinfo::Price);
}

void inappurchase::describe(engine::Describe<inappurchase>& d) {
    d.field("buyBtn", &inappurchase::buyBtn)
        .field("BuyPnl", &inappurchase::BuyPnl)
        .field("playbtn", &inappurchase::playbtn)
        .field("scoretxt", &inappurchase::scoretxt)
        .field("Playerprice", &inappurchase::Playerprice)
        .field("textureNo", &inappurchase::textureNo)
        .field("watchVideoPanel", &inappurchase::watchVideoPanel)
        .field("PlayerData", &inappurchase::PlayerData)
        .method("NextPlayer", &inappurchase::NextPlayer)
        .method("PreviousPlayer", &inappurchase::PreviousPlayer)
        .method("BuyNow", &inappurchase::BuyNow)
        .method("buy", &inappurchase::buy)
        .method("BuyLater", &inappurchase::BuyLater)
        .method("WatchVideo", &inappurchase::WatchVideo)
        .method("ifVideoWatched", &inappurchase::ifVideoWatched)
        .method("ifVideoNotWatched", &inappurchase::ifVideoNotWatched)
        .method("play", &inappurchase::play)
        .method("GotoHome", &inappurchase::GotoHome);
}

void inappurchase::setActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->setActive(active);
}

// Gives null when the price text is unset or has no parent, so callers test the result before use.
engine::SceneObject* inappurchase::priceTag() const {
    if (!Playerprice) return nullptr;
    engine::Transform* parent = Playerprice->transform().parent();
    return parent ? &parent->object() : nullptr;
}

void inappurchase::showOwned() {
    setActive(buyBtn, false);
    setActive(playbtn, true);
    if (auto* tag = priceTag()) tag->setActive(false);
}

void inappurchase::showForSale() {
    setActive(buyBtn, true);
    setActive(playbtn, false);
    if (auto* tag = priceTag()) tag->setActive(true);
}

void inappurchase::showScore() {
    if (scoretxt) scoretxt->setText(fmt::format("{}", scorecount));
}

// The view and score are set before the list is checked, so they are in place even when the early
// return is taken.
void inappurchase::onFirstFrame() {
    showOwned();
    scorecount = engine::prefs().getInt(keys::kScore);
    showScore();
    textureNo = 0;
    if (PlayerData.empty() || !PlayerData[0].Player) {
        engine::logf("Shop {}: PlayerData needs at least one character with its Player object set", object().path());
        return;
    }
    PlayerData[0].Player->setActive(true);
    // Storing 1 for the first character lets browse find it owned when the player comes back to
    // it.
    engine::prefs().setInt(PlayerData[0].Player->name(), 1);
}

void inappurchase::browse(int step) {
    const int n = static_cast<int>(PlayerData.size());
    if (n == 0) return;
    const int old = textureNo;
    // Adding n before the second remainder wraps negative steps: with three characters, going back
    // from 0 gives (-1 + 3) % 3 = 2.
    textureNo = ((old + step) % n + n) % n;
    // Hiding comes before showing, so a list of one, where both indices are equal, ends with its
    // character visible.
    setActive(PlayerData[static_cast<std::size_t>((old % n + n) % n)].Player, false);
    const Playerinfo& shown = PlayerData[static_cast<std::size_t>(textureNo)];
    setActive(shown.Player, true);
    if (shown.Player && engine::prefs().getInt(shown.Player->name()) == 1) {
        showOwned();
    } else {
        showForSale();
        if (Playerprice) Playerprice->setText(fmt::format("{}", shown.Price));
    }
}

void inappurchase::NextPlayer() { browse(1); }

void inappurchase::PreviousPlayer() { browse(-1); }

void inappurchase::BuyNow() {
    // Reloads the score because buy subtracts the price from this copy and stores the result.
    scorecount = engine::prefs().getInt(keys::kScore);
    if (textureNo < 0 || static_cast<std::size_t>(textureNo) >= PlayerData.size()) return;
    // An exact match is enough: a score of 500 buys a character priced 500 and leaves 0.
    if (scorecount >= PlayerData[static_cast<std::size_t>(textureNo)].Price) {
        buy();
    } else {
        setActive(watchVideoPanel, true);
        setActive(BuyPnl, false);
    }
}

void inappurchase::buy() {
    setActive(playbtn, true);
    setActive(buyBtn, false);
    if (auto* tag = priceTag()) tag->setActive(false);
    setActive(BuyPnl, false);
    if (textureNo < 0 || static_cast<std::size_t>(textureNo) >= PlayerData.size()) return;
    const Playerinfo& bought = PlayerData[static_cast<std::size_t>(textureNo)];
    if (bought.Player) engine::prefs().setInt(bought.Player->name(), 1);
    scorecount -= bought.Price;
    engine::prefs().setInt(keys::kScore, scorecount);
    // Buying also selects the character as the skin, without waiting for play.
    engine::prefs().setInt(keys::kSetTexture, textureNo);
    showScore();
}

void inappurchase::BuyLater() {
    setActive(BuyPnl, false);
    setActive(buyBtn, true);
    if (auto* tag = priceTag()) tag->setActive(true);
}

void inappurchase::WatchVideo() { ifVideoWatched(); }

// Adds the reward to both the stored score and the copy, so 300 in each becomes 1300. Nothing is
// bought here; the buy button returns for another try.
void inappurchase::ifVideoWatched() {
    setActive(buyBtn, true);
    if (auto* tag = priceTag()) tag->setActive(true);
    setActive(playbtn, false);
    setActive(watchVideoPanel, false);
    engine::prefs().setInt(keys::kScore, engine::prefs().getInt(keys::kScore) + kVideoReward);
    scorecount += kVideoReward;
    showScore();
}

void inappurchase::ifVideoNotWatched() {
    setActive(buyBtn, true);
    setActive(playbtn, false);
    if (auto* tag = priceTag()) tag->setActive(true);
}

void inappurchase::play() {
    // Stored before either route leads on to the level selection.
    engine::prefs().setInt(keys::kSetTexture, textureNo);
    if (UIManager* ui = UIManager::ins.get()) {
        ui->MM_PlayLevel();
    } else {
        engine::log("Shop: no menu manager to go on to the level selection; loading it directly");
        world().loadScene("LevelSelection");
    }
}

void inappurchase::GotoHome() { world().loadScene("MainMenu"); }

}  // namespace game
