#pragma once

#include <memory>
#include <string>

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
    void unsubscribe();
    /// The object the handlers are subscribed to; null before the first `initialize`.
    std::shared_ptr<engine::adnet::RewardBasedVideoAd> m_subscribedTo;
};

}  // namespace game
