#pragma once

#include <memory>
#include <string>

namespace engine::adnet {
class RewardBasedVideoAd;
struct AdRequest;
}  // namespace engine::adnet

namespace game {

/// Rewarded videos of the first network, on the package's one shared rewarded-video object. Every
/// `initialize` subscribes again, so after n initialisations each event reaches the handlers n times.
class AdmobrewardedInit {
public:
    ~AdmobrewardedInit();

    /// The shared rewarded-video object; null before the first `initialize`.
    std::shared_ptr<engine::adnet::RewardBasedVideoAd> rewarded;
    std::string adID;

    void initialize(const std::string& id);
    void Requestrewarded(const std::string& adUnitId);
    bool ShowAdmob();
    /// Keeps `adAvailable::AdmobRewardLoaded` current and reloads when nothing is loaded.
    void Loadreward();
    static engine::adnet::AdRequest CreateAdRequest();

    void HandlerewardedLoaded();
    void HandlerewardedFailedToLoad(const std::string& message);
    void HandlerewardedOpened();
    void HandleRewardBasedVideoRewarded();
    void HandlerewardedClosed();
    void HandlerewardedLeftApplication();

private:
    int m_subscriptions = 0;
};

}  // namespace game
