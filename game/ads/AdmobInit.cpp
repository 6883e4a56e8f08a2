#include "game/ads/AdmobInit.h"

#include "platform/core/Log.h"
#include "platform/packages/adnet/MobileAds.h"

namespace game {

AdmobInit::AdmobInit()
    : m_events(this, {.loaded = &AdmobInit::HandleInterstitialLoaded,
                      .failedToLoad = &AdmobInit::HandleInterstitialFailedToLoad,
                      .opening = &AdmobInit::HandleInterstitialOpened,
                      .closed = &AdmobInit::HandleInterstitialClosed,
                      .leftApplication = &AdmobInit::HandleInterstitialLeftApplication}) {}

AdmobInit::~AdmobInit() = default;

void AdmobInit::initialize(const std::string& id) { RequestInterstitial(id); }

void AdmobInit::RequestInterstitial(const std::string& adUnitId) {
    // The old interstitial may still deliver events while it lives; it no longer reaches us.
    interstitial = std::make_shared<engine::adnet::InterstitialAd>(adUnitId);
    m_events.subscribeTo(interstitial);
    interstitial->loadAd(CreateAdRequest());
}

bool AdmobInit::ShowAdmob() {
    if (!interstitial) return false;
    // A loaded interstitial is not shown while another full-screen ad is up: then the answer is
    // false, so the sequencer goes on to the next network, and this one stays loaded for later.
    if (interstitial->isLoaded()) return interstitial->show();
    interstitial->loadAd(CreateAdRequest());
    return false;
}

engine::adnet::AdRequest AdmobInit::CreateAdRequest() {
    return engine::adnet::AdRequest::Builder()
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

void AdmobInit::HandleInterstitialLoaded() { engine::log("HandleInterstitialLoaded event received"); }

void AdmobInit::HandleInterstitialFailedToLoad(const std::string& message) {
    engine::log("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdmobInit::HandleInterstitialOpened() { engine::log("HandleInterstitialOpened event received"); }

void AdmobInit::HandleInterstitialClosed() {
    engine::log("HandleInterstitialClosed event received");
    if (interstitial) interstitial->loadAd(CreateAdRequest());
}

void AdmobInit::HandleInterstitialLeftApplication() { engine::log("HandleInterstitialLeftApplication event received"); }

}  // namespace game
