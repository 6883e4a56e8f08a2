#pragma once

#include <string>

namespace engine::adnet {

/// The third simulated network: a key, an initialisation, a receiver of its callback messages named by
/// scene object (each message is passed as text to the receiver's components that have a registered
/// "onQuickAdsMessage" method), and one preloaded interstitial at a time.
class QuickAds {
public:
    /// The current world's client. The world must have AdNetworks.
    static QuickAds& instance();

    void setSdkKey(const std::string& key) { m_key = key; }
    void initializeSdk();
    void setUnityAdListener(const std::string& sceneObjectName) { m_receiver = sceneObjectName; }
    void preloadInterstitial();
    /// Answers at once.
    bool hasPreloadedInterstitial() const { return m_preloaded; }
    /// True when the interstitial is now on show (not when none is preloaded or another full-screen
    /// ad is up).
    bool showInterstitial();

    const std::string& sdkKey() const { return m_key; }
    const std::string& receiver() const { return m_receiver; }
    int initializeCount() const { return m_initializeCount; }
    void setPreloaded(bool preloaded) { m_preloaded = preloaded; }

private:
    void message(const std::string& text);

    std::string m_key;
    std::string m_receiver;
    bool m_preloaded = false;
    int m_initializeCount = 0;
};

}  // namespace engine::adnet
