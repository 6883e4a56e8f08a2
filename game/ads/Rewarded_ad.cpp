/*
 * Turns button clicks into rewarded-video requests: the component listens to its button only while
 * enabled, and a click passes `argu` to the sequencer or does nothing without one.
 */
#include "game/ads/Rewarded_ad.h"

#include "game/ads/AdsSequence.h"
#include "game/ads/ButtonListener.h"

namespace game {

void Rewarded_ad::describe(engine::Describe<Rewarded_ad>& d) {
    d.field("argu", &Rewarded_ad::argu).method("OnButtonClick", &Rewarded_ad::OnButtonClick);
}

void Rewarded_ad::onEnable() { listenToButton(*this); }

void Rewarded_ad::onDisable() { stopListeningToButton(*this); }

void Rewarded_ad::OnButtonClick() {
    if (AdsSequence* s = AdsSequence::instance.get()) s->ShowRewardedAds(argu);
}

}  // namespace game
