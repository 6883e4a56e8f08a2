#pragma once

#include <optional>
#include <vector>

#include "game/ads/AdEnums.h"

namespace game {

// One network list per record; a list starts unset (absent) and is replaced whole by the configuration.

struct InterstitialAds {
    std::optional<std::vector<MyInterstitialAdsMediation>> interstitialAndVideoDetails;
};

struct RewardedAds {
    std::optional<std::vector<MyRewardedVideoAdsMediation>> RewardedVideoDetails;
};

struct NativeAds {
    std::optional<std::vector<MyNativeAdsMediation>> NativeDetails;
};

/// Only the element type of `AdScene::bannerScene`, which is never created.
struct BannerAds {
    std::optional<std::vector<MyBannerAdsMediation>> bannerDetail;
};

/// One ad slot (0..4). Creating one creates its interstitial, rewarded and native records.
struct AdScene {
    AdsPlacement placeholderName = AdsPlacement::None;
    std::optional<InterstitialAds> interstialScene = InterstitialAds{};
    std::optional<RewardedAds> rewardedScene = RewardedAds{};
    std::optional<BannerAds> bannerScene;
    std::optional<NativeAds> nativeAdScene = NativeAds{};
};

}  // namespace game
