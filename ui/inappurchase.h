#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/Playerinfo.h"

namespace engine {
class SceneObject;
template <class T>
class Describe;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

/// The character shop: shows one character of `PlayerData` at a time, buys it with the stored score
/// ("Score") or chooses an owned one for play. A character is owned when the preference under its
/// object's name is 1; the first is always owned. The index on show is the skin index ("setTexture").
///
/// Owned view: buy button hidden, play button shown, price tag hidden; for-sale view: the other way
/// round. The price tag is the parent object of `Playerprice`.
class inappurchase : public engine::Component {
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

    static void describe(engine::Describe<inappurchase>& d);

    void onFirstFrame() override;

    void NextPlayer();
    void PreviousPlayer();
    /// Buys the character on show when the stored score covers its price, else offers the video panel.
    void BuyNow();
    void buy();
    void BuyLater();
    /// Grants the video reward at once (no ad is shown).
    void WatchVideo();
    void ifVideoWatched();
    void ifVideoNotWatched();
    /// Chooses the character on show as the skin and goes on to the level selection.
    void play();
    void GotoHome();

    /// The score shown on screen.
    int scoreCount() const { return scorecount; }

private:
    int scorecount = 0;

    void browse(int step);
    void showOwned();
    void showForSale();
    void showScore();
    engine::SceneObject* priceTag() const;
    static void setActive(const engine::Ref<engine::SceneObject>& o, bool active);
};

}  // namespace game
