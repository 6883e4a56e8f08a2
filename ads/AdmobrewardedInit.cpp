/*
 * Loads and shows rewarded videos through a shared package object and passes the reward event on
 * to the sequencer. Initialize has to come first, because it fetches that object and stores the ad
 * unit that later loads use; before it, ShowAdmob answers false and Loadreward does nothing.
 * Loadreward publishes readiness in adAvailable, whereas ShowAdmob asks the object itself.
 */
#include "ads/AdmobrewardedInit.h"

#include "ads/AdsSequence.h"
#include "ads/adAvailable.h"
#include "platform/core/Log.h"
#include "platform/packages/adnet/MobileAds.h"

namespace game {

AdmobrewardedInit::~AdmobrewardedInit() {
    // The shared object outlives us; take back every subscription so no event reaches a dead adapter.
    if (!rewarded) return;
    // One round per initialize call: after two initialisations each handler was subscribed twice,
    // so each is taken back twice.
    for (int i = 0; i < m_subscriptions; ++i) {
        rewarded->onAdLoaded.unsubscribe(this, &AdmobrewardedInit::HandlerewardedLoaded);
        rewarded->onAdFailedToLoad.unsubscribe(this, &AdmobrewardedInit::HandlerewardedFailedToLoad);
        rewarded->onAdOpening.unsubscribe(this, &AdmobrewardedInit::HandlerewardedOpened);
        rewarded->onAdRewarded.unsubscribe(this, &AdmobrewardedInit::HandleRewardBasedVideoRewarded);
        rewarded->onAdClosed.unsubscribe(this, &AdmobrewardedInit::HandlerewardedClosed);
        rewarded->onAdLeavingApplication.unsubscribe(this, &AdmobrewardedInit::HandlerewardedLeftApplication);
    }
}

void AdmobrewardedInit::initialize(const std::string& id) {
    adID = id;
    // Sets the pointer that the subscriptions below dereference, so it cannot move after them.
    Requestrewarded(id);
    rewarded->onAdLoaded.subscribe(this, &AdmobrewardedInit::HandlerewardedLoaded);
    rewarded->onAdFailedToLoad.subscribe(this, &AdmobrewardedInit::HandlerewardedFailedToLoad);
    rewarded->onAdOpening.subscribe(this, &AdmobrewardedInit::HandlerewardedOpened);
    rewarded->onAdRewarded.subscribe(this, &AdmobrewardedInit::HandleRewardBasedVideoRewarded);
    rewarded->onAdClosed.subscribe(this, &AdmobrewardedInit::HandlerewardedClosed);
    rewarded->onAdLeavingApplication.subscribe(this, &AdmobrewardedInit::HandlerewardedLeftApplication);
    ++m_subscriptions;
}

void AdmobrewardedInit::Requestrewarded(const std::string& adUnitId) {
    rewarded = engine::adnet::RewardBasedVideoAd::instance();
    rewarded->loadAd(CreateAdRequest(), adUnitId);
}

bool AdmobrewardedInit::ShowAdmob() {
    if (!rewarded) return false;
    if (rewarded->isLoaded()) {
        rewarded->show();
        return true;
    }
    // The shared object receives the ad unit with each load, unlike the interstitial, which gets
    // it at construction; hence the stored adID.
    rewarded->loadAd(CreateAdRequest(), adID);
    return false;
}

void AdmobrewardedInit::Loadreward() {
    if (!rewarded) return;
    if (!rewarded->isLoaded()) {
        Requestrewarded(adID);
        adAvailable::AdmobRewardLoaded = false;
    }
    // Asked again instead of using an else branch, because the load started above may already be
    // complete. Otherwise the flag stays false until a later poll finds the video loaded.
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
    // The next video is requested as soon as this one opens, not when it closes as with
    // interstitials.
    if (rewarded) rewarded->loadAd(CreateAdRequest(), adID);
}

void AdmobrewardedInit::HandleRewardBasedVideoRewarded() {
    // The sequencer is looked up when the event arrives, so a reward delivered after its removal
    // is dropped.
    if (AdsSequence* s = AdsSequence::instance.get()) s->onRewardedVideoAdCompleted();
}

void AdmobrewardedInit::HandlerewardedClosed() { engine::log("HandlerewardedClosed event received"); }

void AdmobrewardedInit::HandlerewardedLeftApplication() { engine::log("HandlerewardedLeftApplication event received"); }

}  // namespace game
