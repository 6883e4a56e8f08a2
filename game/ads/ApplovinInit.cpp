/*
 * Drives the shared QuickAds object: start-up ends by preloading an interstitial, and a show
 * request uses only one that is already there.
 */
#include "game/ads/ApplovinInit.h"

#include "game/ads/AdsSequence.h"
#include "platform/core/SceneObject.h"
#include "platform/packages/adnet/QuickAds.h"

namespace game {

void ApplovinInit::initialize(const std::string& id) {
    auto& ads = engine::adnet::QuickAds::instance();
    ads.setSdkKey(id);
    ads.initializeSdk();
    if (AdsSequence* s = AdsSequence::instance.get()) ads.setUnityAdListener(s->object().name());
    ads.preloadInterstitial();
}

bool ApplovinInit::ShowInterstitial() {
    auto& ads = engine::adnet::QuickAds::instance();
    // False sends the sequencer on to the next entry of its list.
    if (!ads.hasPreloadedInterstitial()) return false;
    return ads.showInterstitial();
}

}  // namespace game
