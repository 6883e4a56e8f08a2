#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdNetworkIDs.h"
#include "game/ads/AdScene.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

class AdmobInit;
class AdmobrewardedInit;
class AdmobBanner;
class UnityInit;
class ApplovinInit;

/// The ad sequencer: one per run, created in the first scene and kept across scene loads (a later copy
/// removes its own object). It holds the five ad slots with their network lists, the identifiers in
/// force and one adapter per network and ad kind, and tries a slot's networks in list order until one
/// shows an ad. Interstitial requests rotate through a slot's list; rewarded requests start at the top.
///
/// The rewarded flow: `ShowRewardedAds(3)` → an adapter shows a video → when it has been watched to the
/// end the adapter calls `onRewardedVideoAdCompleted()` → `onRewardedVideoAdCompletedEvent` is raised.
/// The menu manager subscribes to that event while it is enabled and pays out the reward it noted.
class AdsSequence : public engine::Component {
public:
    AdsSequence();
    ~AdsSequence() override;

    static constexpr int kSlotCount = 5;

    /// Ad slots 0..4: 0 "MainMenu", 1 "OnSuccess", 2 "OnFailure", 3 "onReward"/"onNative", 4 "LoadingScene1".
    std::vector<AdScene> scenesArray;
    AdNetworkIDs AdIdList;
    /// The rewarded-completion event: raised once per fully watched rewarded video, on the thread the
    /// network delivered its callback on (the main thread in the game). Subscribing, unsubscribing and
    /// raising are safe against each other from any thread: a raise calls a snapshot of the list.
    static engine::Event<> onRewardedVideoAdCompletedEvent;
    /// True when the device had no reachability at start (written once by the Reader).
    bool NoInternet = false;
    /// Real seconds that must pass between two interstitials the ad buttons ask for (the configuration's
    /// "InterstitialInterval", when it has one): a player restarting a failed level again and again
    /// meets a full-screen ad once in that time, not at every restart.
    static constexpr float kDefaultInterstitialInterval = 90.f;
    float interstitialInterval = kDefaultInterstitialInterval;
    /// When the ad buttons last asked for an interstitial (realtimeSinceStartup); none yet: below 0.
    double lastInterstitialAt = -1.0;
    bool run = false;
    bool runRewarded = false;
    /// Per slot number: -1 until the slot's first interstitial request, then the slot's own number.
    std::array<int, 10> sceneNumb{};
    /// Per slot number: list position at which the slot's last interstitial request ended; -1 before.
    std::array<int, 10> Sub_scene{};
    std::unique_ptr<AdmobInit> admob;
    std::unique_ptr<AdmobrewardedInit> admobrewarded;
    std::unique_ptr<UnityInit> unity;
    std::unique_ptr<ApplovinInit> applovin;
    std::unique_ptr<AdmobBanner> admobBanner;
    /// The live sequencer; empty before the first one is created and after it is removed.
    static engine::Ref<AdsSequence> instance;
    bool SneAssign = false;
    int k = 0;
    /// Set by the Reader when it asks for the configuration, so the document is fetched once per run
    /// even when the first scene (and its Reader) is loaded again.
    bool configurationRequested = false;

    static void describe(engine::Describe<AdsSequence>& d);

    // ---- configuration (called by the Reader) ----
    void InspectorInterstitialAdsInit(const std::vector<std::string>& adsName, int index);
    void InspectorRewardAdsInit(const std::vector<std::string>& adsName, int index);
    void InspectorNativeAdsInit(const std::vector<std::string>& adsName, int index);
    /// `id`: the 15-entry identifier list (absent entries allowed). Copies, saves "ID_0".."ID_14" and
    /// starts the networks.
    void AdsIdsInit(const std::vector<std::optional<std::string>>& id);
    void InspectorInterstitialAdsInit_Withoutnet();
    void InspectorRewardAdsInit_Withoutnet();
    void InspectorNativeAdsInit_Withoutnet();
    void AdsIdsInit_withoutNet();

    // ---- show operations (widgets and the menu manager) ----
    void ShowInterstitialAds(int S_no);
    /// The menu manager always passes slot 3.
    void ShowRewardedAds(int i);
    /// Banner mode 0: the fixed 250 x 50 banner; 1: the full-width banner at the top; other: nothing.
    void ShowBannerAds(int i);
    void DestroyBannerAds();
    /// Hides the promotion pop-up (when there is one), then destroys the banners.
    void NativeDestroy();
    /// Keeps the rewarded videos loading and the availability flags true: polls both rewarded adapters.
    void LoadRewarded();
    /// Native ads have no network here: does nothing.
    void ShowNativeAds(int i);
    /// Always false.
    bool IsRewardedVideoAvailable(int index);

    /// Raises `onRewardedVideoAdCompletedEvent`; called by the rewarded adapters.
    void onRewardedVideoAdCompleted();

    void onCreate() override;
    void onFirstFrame() override;
    void onRemove() override;
};

}  // namespace game
