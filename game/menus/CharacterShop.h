#pragma once

#include <vector>

#include "game/menus/Playerinfo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
template <class T>
class Describe;
namespace ui {
class Button;
class Text;
}  // namespace ui
namespace i18n {
class Localize;
}
}  // namespace engine

namespace game {

/// The character shop: shows one character of `PlayerData` at a time, buys it with the stored score
/// ("Score") or chooses an owned one for play. A character is owned when the preference under its
/// object's name is 1; the first is always owned. The index on show is the skin index ("setTexture").
///
/// Owned view: buy button hidden, play button shown, price tag hidden; for-sale view: the other way
/// round. The price tag is the parent object of `Playerprice`. A character the stored score can't pay
/// for offers no purchase: its buy button reads "get coins" and opens the video panel instead.
///
/// The video panel's watch button asks the ad layer for a rewarded video (slot 3, through the menu
/// manager) and pays `kVideoReward` when that video has been watched to the end; while no video can
/// be shown (offline, nothing loaded) the button is dimmed and says so.
class CharacterShop : public engine::Component {
public:
    static constexpr int kVideoReward = 1000;

    engine::Ref<engine::SceneObject> buyBtn;
    engine::Ref<engine::SceneObject> BuyPnl;
    engine::Ref<engine::SceneObject> playbtn;
    engine::Ref<engine::ui::Text> scoretxt;
    engine::Ref<engine::ui::Text> Playerprice;
    int textureNo = 0;
    engine::Ref<engine::SceneObject> watchVideoPanel;
    std::vector<Playerinfo> PlayerData = std::vector<Playerinfo>(3);
    /// The buy button's label: "shop_buy" when the score covers the price, "shop_get_coins" when not.
    engine::Ref<engine::i18n::Localize> buyLabel;
    /// The video panel's watch button and its label ("shop_watch", or "shop_no_video").
    engine::Ref<engine::ui::Button> watchBtn;
    engine::Ref<engine::i18n::Localize> watchLabel;
    /// Shown while the character on show is the one a level starts with ("setTexture").
    engine::Ref<engine::SceneObject> equippedTag;

    static void describe(engine::Describe<CharacterShop>& d);

    void onFirstFrame() override;
    void onEnable() override;
    void onDisable() override;
    void onRemove() override;
    void onUpdate() override;

    void NextPlayer();
    void PreviousPlayer();
    /// Buys the character on show when the stored score covers its price, else offers the video panel.
    void BuyNow();
    void buy();
    void BuyLater();
    /// The buy button: the purchase panel when the score covers the price, else the video panel.
    void OfferPurchase();
    /// Asks for a rewarded video; `ifVideoWatched` pays when it completes.
    void WatchVideo();
    /// The video reward, once per video asked for by `WatchVideo`.
    void ifVideoWatched();
    void ifVideoNotWatched();
    /// Chooses the character on show as the skin and goes on to the level selection.
    void play();
    void GotoHome();

    /// The score shown on screen.
    int scoreCount() const { return scorecount; }
    /// True while the ad layer has a rewarded video it can show.
    static bool videoAvailable();

private:
    int scorecount = 0;
    bool m_videoAsked = false;
    bool m_subscribed = false;
    bool m_shownAvailable = false;
    bool m_availabilityShown = false;  // m_shownAvailable is on the button already

    /// Owned or for-sale view of the character on show, its buy label and the equipped mark.
    void showCharacter();
    bool affordable() const;
    void leaveVideoEvent();
    void browse(int step);
    void showOwned();
    void showForSale();
    void showScore();
    engine::SceneObject* priceTag() const;
    static void setActive(const engine::Ref<engine::SceneObject>& o, bool active);
};

}  // namespace game
