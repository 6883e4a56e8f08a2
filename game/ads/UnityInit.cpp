/*
 * Wraps the VideoAds service for plain and rewarded videos. A rewarded show stores its placement,
 * and its result comes back through a callback that tells the sequencer only when the video was
 * finished. Loadreward later asks about that same placement to refresh the shared flag.
 */
#include "game/ads/UnityInit.h"

#include "game/ads/AdsSequence.h"
#include "game/ads/adAvailable.h"
#include "platform/packages/adnet/VideoAds.h"

namespace game {

void UnityInit::initialize(const std::string& id) { engine::adnet::VideoAds::instance().initialize(id); }

bool UnityInit::Show() {
    auto& ads = engine::adnet::VideoAds::instance();
    if (!ads.isReady()) return false;
    return ads.show();
}

bool UnityInit::ShowRewardedAd(const std::string& zone) {
    Zone = zone;
    engine::adnet::ShowOptions options;
    // The callback holds a bare `this`, so this object has to outlive the video being shown.
    options.resultCallback = [this](engine::adnet::ShowResult r) { HandleShowResult(r); };
    auto& ads = engine::adnet::VideoAds::instance();
    if (!ads.isReady(zone)) return false;
    if (!ads.show(zone, options)) return false;
    adAvailable::UnityRewardLoaded = false;  // spent: the reward buttons wait for the next one
    return true;
}

void UnityInit::HandleShowResult(engine::adnet::ShowResult result) {
    if (result != engine::adnet::ShowResult::Finished) return;
    if (AdsSequence* s = AdsSequence::instance.get()) s->onRewardedVideoAdCompleted();
}

void UnityInit::Loadreward() {
    auto& ads = engine::adnet::VideoAds::instance();
    adAvailable::UnityRewardLoaded = Zone ? ads.isReady(*Zone) : ads.isReady();
}

}  // namespace game
