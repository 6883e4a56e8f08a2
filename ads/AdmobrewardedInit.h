#pragma once

#include <memory>
#include <string>

#include "ads/AdEventSubscription.h"

namespace engine::adnet {
class RewardBasedVideoAd;
struct AdRequest;
}  // namespace engine::adnet

namespace game {

/// Rewarded videos of the first network, on the package's one shared rewarded-video object. The
/// handlers are subscribed once, at the first `initialize`: every configuration applied later (a
/// document with two "IDs" elements) loads again but must not make one watched video pay twice.
class AdmobrewardedInit {
public:
    AdmobrewardedInit();
    ~AdmobrewardedInit();

    /// The shared rewarded-video object; null before the first `initialize`.
    std::shared_ptr<engine::adnet::RewardBasedVideoAd> rewarded;
    std::string adID;

    void initialize(const std::string& id);
    void Requestrewarded(const std::string& adUnitId);
    bool ShowAdmob();
    /// Keeps `adAvailable::AdmobRewardLoaded` current and reloads when nothing is loaded.
    void Loadreward();
    /// The same request as the network's interstitials (`AdmobInit::CreateAdRequest`).
    static engine::adnet::AdRequest CreateAdRequest();

    void HandlerewardedLoaded();
    void HandlerewardedFailedToLoad(const std::string& message);
    void HandlerewardedOpened();
    void HandleRewardBasedVideoRewarded();
    void HandlerewardedClosed();
    void HandlerewardedLeftApplication();

private:
    // The shared object outlives us: the subscription is taken back when we go, so no event
    // reaches a dead adapter.
    AdEventSubscription<AdmobrewardedInit, engine::adnet::RewardBasedVideoAd> m_events;
};

}  // namespace game
