/*
 * Runs rewarded videos on the ad package's one shared object. `initialize` requests a video and
 * subscribes the handlers; `ShowAdmob` and `Loadreward` then work on that same object. Here the
 * loaded event only logs, so `adAvailable::AdmobRewardLoaded` turns true through a later
 * `Loadreward` call, and a successful show clears it again. A finished video is passed on to
 * `AdsSequence`.
 */
#include "ads/AdmobrewardedInit.h"

#include "ads/AdsSequence.h"
#include "ads/adAvailable.h"
#include "platform/core/Log.h"
#include "platform/packages/adnet/MobileAds.h"

namespace game {

AdmobrewardedInit::~AdmobrewardedInit() {
    // The shared object outlives us; take back the subscription so no event reaches a dead adapter.
    unsubscribe();
}

// Works on `m_subscribedTo`, not `rewarded`: by the time `initialize` calls this,
// `Requestrewarded` has already reassigned `rewarded`. The list must mirror the one in
// `initialize`, handler for handler.
void AdmobrewardedInit::unsubscribe() {
    if (!m_subscribedTo) return;
    auto& v = *m_subscribedTo;
    v.onAdLoaded.unsubscribe(this, &AdmobrewardedInit::HandlerewardedLoaded);
    v.onAdFailedToLoad.unsubscribe(this, &AdmobrewardedInit::HandlerewardedFailedToLoad);
    v.onAdOpening.unsubscribe(this, &AdmobrewardedInit::HandlerewardedOpened);
    v.onAdRewarded.unsubscribe(this, &AdmobrewardedInit::HandleRewardBasedVideoRewarded);
    v.onAdClosed.unsubscribe(this, &AdmobrewardedInit::HandlerewardedClosed);
    v.onAdLeavingApplication.unsubscribe(this, &AdmobrewardedInit::HandlerewardedLeftApplication);
    m_subscribedTo.reset();
}

void AdmobrewardedInit::initialize(const std::string& id) {
    adID = id;
    // Has to come first, because it fills `rewarded`, which the comparison below and the
    // subscriptions use. When the object is the one already subscribed to, only the new load
    // happens.
    Requestrewarded(id);
    if (m_subscribedTo == rewarded) return;
    unsubscribe();
    rewarded->onAdLoaded.subscribe(this, &AdmobrewardedInit::HandlerewardedLoaded);
    rewarded->onAdFailedToLoad.subscribe(this, &AdmobrewardedInit::HandlerewardedFailedToLoad);
    rewarded->onAdOpening.subscribe(this, &AdmobrewardedInit::HandlerewardedOpened);
    rewarded->onAdRewarded.subscribe(this, &AdmobrewardedInit::HandleRewardBasedVideoRewarded);
    rewarded->onAdClosed.subscribe(this, &AdmobrewardedInit::HandlerewardedClosed);
    rewarded->onAdLeavingApplication.subscribe(this, &AdmobrewardedInit::HandlerewardedLeftApplication);
    m_subscribedTo = rewarded;
}

void AdmobrewardedInit::Requestrewarded(const std::string& adUnitId) {
    rewarded = engine::adnet::RewardBasedVideoAd::instance();
    rewarded->loadAd(CreateAdRequest(), adUnitId);
}

bool AdmobrewardedInit::ShowAdmob() {
    if (!rewarded) return false;
    if (rewarded->isLoaded()) {
        if (!rewarded->show()) return false;  // another full-screen ad is up; the video stays loaded
        adAvailable::AdmobRewardLoaded = false;  // spent: the reward buttons wait for the next one
        return true;
    }
    // Nothing is ready, so this call answers false but starts a load that a later call can show.
    rewarded->loadAd(CreateAdRequest(), adID);
    return false;
}

void AdmobrewardedInit::Loadreward() {
    if (!rewarded) return;
    if (!rewarded->isLoaded()) {
        Requestrewarded(adID);
        adAvailable::AdmobRewardLoaded = false;
    }
    // Asked again after the request above, so the flag also turns true if the load finished at
    // once; otherwise it stays false until a later call finds the video loaded.
    if (rewarded->isLoaded()) adAvailable::AdmobRewardLoaded = true;
}

engine::adnet::AdRequest AdmobrewardedInit::CreateAdRequest() {
    return engine::adnet::AdRequest::Builder().tagForChildDirectedTreatment(false).addExtra("color_bg", "9B30FF").build();
}

void AdmobrewardedInit::HandlerewardedLoaded() { engine::log("HandlerewardedLoaded event received"); }

void AdmobrewardedInit::HandlerewardedFailedToLoad(const std::string& message) {
    engine::log("HandlerewardedFailedToLoad event received with message: " + message);
}

void AdmobrewardedInit::HandlerewardedOpened() {
    engine::log("HandlerewardedOpened event received");
    // Requests the next video while this one is opening, under the ID of the latest `initialize`.
    if (rewarded) rewarded->loadAd(CreateAdRequest(), adID);
}

void AdmobrewardedInit::HandleRewardBasedVideoRewarded() {
    // With no live sequencer the event is ignored here.
    if (AdsSequence* s = AdsSequence::instance.get()) s->onRewardedVideoAdCompleted();
}

void AdmobrewardedInit::HandlerewardedClosed() { engine::log("HandlerewardedClosed event received"); }

void AdmobrewardedInit::HandlerewardedLeftApplication() { engine::log("HandlerewardedLeftApplication event received"); }

}  // namespace game
