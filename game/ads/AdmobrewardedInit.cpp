/*
 * Keeps a rewarded video loaded, shows it on request and reports a watched one to the sequencer.
 * Control enters through initialize, which must come before the rest: until it has stored the unit
 * id and fetched the network's shared ad object, showing and polling do nothing. Afterwards each
 * reload reuses the stored id, and the shared availability flag follows what the polls find.
 */
#include "game/ads/AdmobrewardedInit.h"

#include "game/ads/AdmobInit.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/adAvailable.h"
#include "platform/core/Log.h"
#include "platform/packages/adnet/MobileAds.h"

namespace game {

AdmobrewardedInit::AdmobrewardedInit()
    : m_events(this, {.loaded = &AdmobrewardedInit::HandlerewardedLoaded,
                      .failedToLoad = &AdmobrewardedInit::HandlerewardedFailedToLoad,
                      .opening = &AdmobrewardedInit::HandlerewardedOpened,
                      .rewarded = &AdmobrewardedInit::HandleRewardBasedVideoRewarded,
                      .closed = &AdmobrewardedInit::HandlerewardedClosed,
                      .leftApplication = &AdmobrewardedInit::HandlerewardedLeftApplication}) {}

AdmobrewardedInit::~AdmobrewardedInit() = default;

void AdmobrewardedInit::initialize(const std::string& id) {
    adID = id;
    Requestrewarded(id);
    // Has to follow the request, which is what sets the pointer subscribed to here.
    m_events.subscribeTo(rewarded);
}

void AdmobrewardedInit::Requestrewarded(const std::string& adUnitId) {
    rewarded = engine::adnet::RewardBasedVideoAd::instance();
    rewarded->loadAd(CreateAdRequest(), adUnitId);
}

bool AdmobrewardedInit::ShowAdmob() {
    if (!rewarded) return false;
    if (rewarded->isLoaded()) {
        if (!rewarded->show()) return false;     // another full-screen ad is up; the video stays loaded
        adAvailable::AdmobRewardLoaded = false;  // spent: the reward buttons wait for the next one
        return true;
    }
    // Nothing is ready: start a load for a later request and answer false, so the sequencer tries
    // the next entry of its list now.
    rewarded->loadAd(CreateAdRequest(), adID);
    return false;
}

void AdmobrewardedInit::Loadreward() {
    if (!rewarded) return;
    if (!rewarded->isLoaded()) {
        Requestrewarded(adID);
        adAvailable::AdmobRewardLoaded = false;
    }
    // Asked again after the request: a load that completes within the call raises the flag in this
    // poll, a slower one in a later poll.
    if (rewarded->isLoaded()) adAvailable::AdmobRewardLoaded = true;
}

engine::adnet::AdRequest AdmobrewardedInit::CreateAdRequest() { return AdmobInit::CreateAdRequest(); }

void AdmobrewardedInit::HandlerewardedLoaded() { engine::log("HandlerewardedLoaded event received"); }

void AdmobrewardedInit::HandlerewardedFailedToLoad(const std::string& message) {
    engine::log("HandlerewardedFailedToLoad event received with message: " + message);
}

void AdmobrewardedInit::HandlerewardedOpened() {
    engine::log("HandlerewardedOpened event received");
    // The next video is requested as soon as this one opens, without waiting for it to close.
    if (rewarded) rewarded->loadAd(CreateAdRequest(), adID);
}

void AdmobrewardedInit::HandleRewardBasedVideoRewarded() {
    if (AdsSequence* s = AdsSequence::instance.get()) s->onRewardedVideoAdCompleted();
}

void AdmobrewardedInit::HandlerewardedClosed() { engine::log("HandlerewardedClosed event received"); }

void AdmobrewardedInit::HandlerewardedLeftApplication() { engine::log("HandlerewardedLeftApplication event received"); }

}  // namespace game
