#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
}

// The first simulated network: interstitials, the shared rewarded-video object and banner views.
// Objects are used from the main thread; their events arrive as AdNetworks delivers callbacks.
namespace engine::adnet {

/// What a load asks for: the child-directed tag (unset, true or false) and extra key-value pairs.
struct AdRequest {
    int childDirected = -1;  ///< -1 unset, 0 false, 1 true
    std::vector<std::pair<std::string, std::string>> extras;

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& tagForChildDirectedTreatment(bool value) {
        m_request.childDirected = value ? 1 : 0;
        return *this;
    }
    Builder& addExtra(std::string key, std::string value) {
        m_request.extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    AdRequest build() const { return m_request; }

private:
    AdRequest m_request;
};

/// An interstitial for one unit identifier. Create with std::make_shared (loads hold weak references).
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    explicit InterstitialAd(std::string adUnitId) : m_adUnitId(std::move(adUnitId)) {}

    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<> onAdClosed;
    Event<> onAdLeavingApplication;

    void loadAd(const AdRequest& request);
    /// Answers at once.
    bool isLoaded() const { return m_loaded; }
    /// Starts the overlay and returns at once; true when it is on show. Nothing loaded, or another
    /// full-screen ad up: nothing is shown (false) and a loaded ad stays loaded.
    bool show();

    const std::string& adUnitId() const { return m_adUnitId; }
    int loadCount() const { return m_loadCount; }
    const AdRequest& lastRequest() const { return m_lastRequest; }
    /// Tests: makes an ad ready (or not) without the load clock.
    void setLoaded(bool loaded) { m_loaded = loaded; }

private:
    std::string m_adUnitId;
    std::atomic<bool> m_loaded{false};
    std::atomic<int> m_loadCount{0};
    AdRequest m_lastRequest;
};

/// The network's one rewarded-video object (AdNetworks::sharedRewardedVideo). Its rewarded event fires
/// once per fully watched video and subscription.
class RewardBasedVideoAd {
public:
    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<> onAdRewarded;
    Event<> onAdClosed;
    Event<> onAdLeavingApplication;

    /// The current world's shared object. The world must have AdNetworks. Holders keep it alive past
    /// the service (scene objects outlive services when a world ends).
    static std::shared_ptr<RewardBasedVideoAd> instance();

    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const { return m_loaded; }
    /// True when the video is now on show (as `InterstitialAd::show`).
    bool show();

    int loadCount() const { return m_loadCount; }
    const std::string& lastAdUnitId() const { return m_lastAdUnitId; }
    const AdRequest& lastRequest() const { return m_lastRequest; }
    void setLoaded(bool loaded) { m_loaded = loaded; }

private:
    friend class AdNetworks;
    RewardBasedVideoAd() = default;
    std::atomic<bool> m_loaded{false};
    std::atomic<int> m_loadCount{0};
    std::string m_lastAdUnitId;
    AdRequest m_lastRequest;
};

struct AdSize {
    int width = 0;  ///< 0: the full width of the screen
    int height = 0;
    static AdSize smartBanner() { return {0, 50}; }
};

enum class AdPosition { Top, Bottom };

/// A banner: appears when its load fills, until hidden or destroyed. Destroying twice has no further
/// effect. Create with std::make_shared.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    /// At x, y in the network's units: canvas units from the top left of the screen.
    BannerView(std::string adUnitId, AdSize size, int x, int y);

    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;

    void loadAd(const AdRequest& request);
    void hide();
    void show();
    void destroy();

    const std::string& adUnitId() const { return m_adUnitId; }
    AdSize size() const { return m_size; }
    bool isVisible() const;
    bool isDestroyed() const { return m_destroyed; }
    int hideCount() const { return m_hideCount; }
    int loadCount() const { return m_loadCount; }
    const AdRequest& lastRequest() const { return m_lastRequest; }

private:
    void appear();

    std::string m_adUnitId;
    AdSize m_size;
    float m_x = 0.f, m_y = 0.f;
    bool m_top = true;
    bool m_hidden = false;
    bool m_destroyed = false;
    int m_hideCount = 0;
    int m_loadCount = 0;
    AdRequest m_lastRequest;
    Ref<SceneObject> m_object;
};

}  // namespace engine::adnet
