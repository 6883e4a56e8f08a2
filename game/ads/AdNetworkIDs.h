#pragma once

#include <optional>
#include <string>

namespace game {

/// The networks' identifiers in force: fifteen texts, each of which may be absent. The configuration
/// overwrites nine of them (`AdsSequence::AdsIdsInit`); the Facebook and Kidoz fields are designer data only.
struct AdNetworkIDs {
    std::optional<std::string> ChartboostAppID;
    std::optional<std::string> ChartboostAppSignature;
    std::optional<std::string> AdmobBannerAdUnitID;
    std::optional<std::string> AdmobInterstitialAdUnitID;
    std::optional<std::string> AdmobRewardedVideoAdUnitID;
    std::optional<std::string> AdmobNativeAdUnitID;
    std::optional<std::string> UnityadsAppID;
    std::optional<std::string> ApplovinID;
    std::optional<std::string> FacebookBannerId;
    std::optional<std::string> FacebookInterstitialUnitId;
    std::optional<std::string> FacebookRewardedUnitId;
    std::optional<std::string> FacebookNativeId;
    std::optional<std::string> StartappApplicationId;
    std::optional<std::string> KidozPubId;
    std::optional<std::string> KidozSecToken;
};

}  // namespace game
