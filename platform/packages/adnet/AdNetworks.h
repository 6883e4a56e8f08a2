#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace engine {
class SceneObject;
}

namespace engine::adnet {

class AdOverlay;
class VideoAds;
class QuickAds;
class RewardBasedVideoAd;

/// Where the simulated networks deliver their callbacks.
enum class CallbackThread { Main, Background };

struct AdNetSettings {
    /// Chance that a load fills (0..1); the preference "AdNetFillRate" (a float) overrides it at start.
    /// No load fills while the web service reports the network as not reachable.
    float fillRate = 1.f;
    /// Real seconds from a load request to its loaded or failed callback.
    float loadDelaySeconds = 0.5f;
    /// Real seconds before an interstitial's close button works.
    float interstitialClosableAfter = 2.f;
    /// Real seconds a rewarded video has to be watched; closing earlier is a skip.
    float rewardedSeconds = 5.f;
    /// Main: callbacks run on the main thread at the start of the frame after they happen.
    /// Background: a thread of the package runs them (how some real networks behave; tests use it).
    CallbackThread callbacks = CallbackThread::Main;
};

/// The simulator behind the three ad-network clients (MobileAds.h, VideoAds.h, QuickAds.h): the load
/// clock with its fill rate, the callback delivery, and the in-game overlays that stand for the ads —
/// a full-screen interstitial closable after 2 s, a rewarded video with a 5 s countdown and a close
/// button, and banner rectangles at the first network's coordinates. Times are real (unscaled) seconds,
/// so a paused game still counts down. Clients are used from the main thread; only their
/// callbacks may arrive on another thread (CallbackThread::Background).
class AdNetworks : public Service {
public:
    AdNetworks(World& world, AdNetSettings settings = {});
    ~AdNetworks() override;

    /// The current world's networks; null when the world has none.
    static AdNetworks* current();
    /// The current world's networks, which the clients' operations need (asserts in debug).
    static AdNetworks& required();

    AdNetSettings settings;

    struct Counts {
        int interstitials = 0;  ///< interstitial overlays shown (every network)
        int rewarded = 0;       ///< rewarded overlays shown
        int banners = 0;        ///< banners that appeared
    };
    const Counts& counts() const { return m_counts; }

    // ---- used by the clients ----
    /// Calls `complete(filled)` on the main thread after the load delay; safe from any thread.
    void scheduleLoad(std::function<void(bool filled)> complete);
    /// Delivers a client callback as the settings say; safe from any thread. `mainOnly` callbacks
    /// (those that touch scene objects) always run on the main thread.
    void post(std::function<void()> callback, bool mainOnly = false);
    /// Shows the full-screen overlay; `onClosed(watched)` runs when it is closed, `onWatched` when a
    /// rewarded countdown runs out. False when another overlay is on show.
    bool showOverlay(bool rewarded, const std::string& label, std::function<void()> onWatched,
                     std::function<void(bool watched)> onClosed);
    /// A banner rectangle at x, y (first-network units: canvas units from the top left); a width of 0
    /// spans the screen. Kept inside the banner strip at the top of the screen (ui::Canvas::
    /// kBannerStripHeight): y and the height are clamped to it. Answers the object, or null.
    SceneObject* createBanner(const std::string& label, float x, float y, float width, float height);
    void countBanner() { ++m_counts.banners; }
    std::shared_ptr<RewardBasedVideoAd> sharedRewardedVideo();
    VideoAds& videoAds();
    QuickAds& quickAds();
    bool fill();

    // ---- driven by tests ----
    /// Completes every scheduled load now, then delivers the main-thread callbacks.
    void completeLoads();
    /// Runs the queued main-thread callbacks now (the frame does it at its start).
    void flushCallbacks();
    /// Waits until the background thread has run every callback posted so far.
    void drainBackground();
    bool overlayShowing() const;
    /// Presses the overlay's close button (ignored while an interstitial is not closable yet).
    void closeOverlay();
    /// Lets a rewarded countdown run out now.
    void finishCountdown();

    void onInput(World& world) override;
    /// Census: "ad loads" waiting for their delay, "ad callbacks" waiting for the main thread.
    void addCensus(CensusFigures& out) const override;

private:
    struct PendingLoad {
        double dueAt;
        std::function<void(bool)> complete;
    };
    SceneObject& overlayRoot();
    void backgroundLoop();

    World& m_world;
    Random m_random;
    Counts m_counts;
    mutable std::mutex m_mutex;
    std::vector<PendingLoad> m_loads;
    std::vector<std::function<void()>> m_mainCallbacks;
    std::deque<std::function<void()>> m_backgroundCallbacks;
    std::condition_variable m_backgroundWake;
    std::condition_variable m_backgroundIdle;
    bool m_backgroundBusy = false;
    bool m_stop = false;
    std::thread m_backgroundThread;
    Ref<SceneObject> m_root;
    Ref<AdOverlay> m_overlay;
    std::shared_ptr<RewardBasedVideoAd> m_rewarded;
    std::unique_ptr<VideoAds> m_videoAds;
    std::unique_ptr<QuickAds> m_quickAds;
};

}  // namespace engine::adnet
