/*
 * Listens to its object's button while enabled and passes a click on to the live sequencer, if
 * there is one.
 */
#include "game/ads/DestroyNativeBanner.h"

#include "game/ads/AdsSequence.h"
#include "game/ads/ButtonListener.h"

namespace game {

void DestroyNativeBanner::describe(engine::Describe<DestroyNativeBanner>& d) {
    d.method("OnButtonClick", &DestroyNativeBanner::OnButtonClick);
}

void DestroyNativeBanner::onEnable() { listenToButton(*this); }

void DestroyNativeBanner::onDisable() { stopListeningToButton(*this); }

void DestroyNativeBanner::OnButtonClick() {
    if (AdsSequence* s = AdsSequence::instance.get()) {
        s->DestroyBannerAds();
        // Destroys the banners again, without effect, and hides the pop-up.
        s->NativeDestroy();
    }
}

}  // namespace game
