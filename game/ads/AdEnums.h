#pragma once

#include <cstdint>
#include <string_view>

namespace game {

/// Where an ad slot sits in the game; the type of `AdScene::placeholderName`, which nothing sets or reads.
/// Ad slots are numbered 0..4 by the slot table of the configuration, not by these values.
enum class AdsPlacement : std::int32_t {
    None = -1,
    MainMenu = 0,
    SelectionScene = 1,
    FinalScene = 2,
    OnSuccess = 3,
    OnFailure = 4,
    Gameplay = 5,
    LoadingScene1 = 6,
    onReward = 7,
};

/// Interstitial networks. The member names are the words of the configuration document's lists.
enum class MyInterstitialAdsMediation : std::int32_t {
    EMPTY = -1,
    FACEBOOKINTERSTITIAL = 0,
    UNITYADS = 1,
    ADMOBINTERSTITIAL = 2,
    APPLOVININTERSTITIAL = 3,
    STARTAPPINTERSTITIAL = 4,
    CHARTBOOST = 5,
};

enum class MyRewardedVideoAdsMediation : std::int32_t {
    EMPTY = -1,
    UNITYADSREWARDEDVIDEO = 0,
    ADMOBREWARDEDVIDEO = 1,
    FACEBOOKREWARDED = 2,
};

enum class MyBannerAdsMediation : std::int32_t {
    EMPTY = -1,
    AdmobBanner = 0,
    FacebookBanner = 1,
    ApplovinBanner = 2,
};

enum class MyNativeAdsMediation : std::int32_t {
    EMPTY = -1,
    FacebookNative = 0,
    AdmobNative = 1,
};

/// The member name of a value ("ADMOBINTERSTITIAL"); empty for a value outside the enumeration.
std::string_view memberName(MyInterstitialAdsMediation value);
std::string_view memberName(MyRewardedVideoAdsMediation value);
std::string_view memberName(MyNativeAdsMediation value);

}  // namespace game
