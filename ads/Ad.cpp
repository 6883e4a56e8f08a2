/*
 * Passes a button's clicks to the sequencer's interstitial request while the component is enabled;
 * with no live sequencer, or with NoInternet set, a click does nothing.
 */
#include "ads/Ad.h"

#include "ads/AdsSequence.h"
#include "ads/ButtonListener.h"

namespace game {

void Ad::describe(engine::Describe<Ad>& d) { d.field("argu", &Ad::argu).method("OnButtonClick", &Ad::OnButtonClick); }

void Ad::onEnable() { listenToButton(*this); }

void Ad::onDisable() { stopListeningToButton(*this); }

void Ad::OnButtonClick() {
    AdsSequence* s = AdsSequence::instance.get();
    if (s && !s->NoInternet) s->ShowInterstitialAds(argu);
}

}  // namespace game
