/*
 * Turns button clicks into interstitial requests, with a minimum interval whose clock sits on the
 * shared sequencer, so a click on one Ad delays the others too.
 */
#include "game/ads/Ad.h"

#include "game/ads/AdsSequence.h"
#include "game/ads/ButtonListener.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

void Ad::describe(engine::Describe<Ad>& d) { d.field("argu", &Ad::argu).method("OnButtonClick", &Ad::OnButtonClick); }

void Ad::onEnable() { listenToButton(*this); }

void Ad::onDisable() { stopListeningToButton(*this); }

void Ad::OnButtonClick() {
    AdsSequence* s = AdsSequence::instance.get();
    if (!s || s->NoInternet) return;
    const double now = world().time().realtimeSinceStartup;
    // A negative time skips the wait, so a first click can pass. With an interval of 60 and the
    // last request at 100, a click at 130 is held back and one at 160 goes through.
    if (s->lastInterstitialAt >= 0.0 && now - s->lastInterstitialAt < s->interstitialInterval) {
        engine::logf("Ad: interstitial of slot {} held back, {:.0f} s since the last", argu,
                     now - s->lastInterstitialAt);
        return;
    }
    s->lastInterstitialAt = now;
    s->ShowInterstitialAds(argu);
}

}  // namespace game
