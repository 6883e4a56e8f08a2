#pragma once

#include <memory>
#include <string>

#include "ads/AdEventSubscription.h"

namespace engine::adnet {
class InterstitialAd;
struct AdRequest;
}  // namespace engine::adnet

namespace game {

/// Interstitials of the first network. Owned by the sequencer; no scene object, no lifecycle calls.
class AdmobInit {
public:
    AdmobInit();
    ~AdmobInit();

    /// The current interstitial; replaced by every RequestInterstitial. Empty before the first.
    std::shared_ptr<engine::adnet::InterstitialAd> interstitial;

    void initialize(const std::string& id);
    void RequestInterstitial(const std::string& adUnitId);
    /// True when an interstitial is now on show; otherwise starts another load and answers false.
    bool ShowAdmob();
    /// A new request: not child-directed, extra "color_bg" = "9B30FF".
    static engine::adnet::AdRequest CreateAdRequest();

    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

private:
    AdEventSubscription<AdmobInit, engine::adnet::InterstitialAd> m_events;
};

}  // namespace game
