/*
 * Gives the ad network enumerators their names, with one overload and one switch per enumeration.
 * The views point at string literals, so they stay valid for the whole run.
 */
#include "game/ads/AdEnums.h"

namespace game {

std::string_view memberName(MyInterstitialAdsMediation value) {
    switch (value) {
        case MyInterstitialAdsMediation::EMPTY: return "EMPTY";
        case MyInterstitialAdsMediation::FACEBOOKINTERSTITIAL: return "FACEBOOKINTERSTITIAL";
        case MyInterstitialAdsMediation::UNITYADS: return "UNITYADS";
        case MyInterstitialAdsMediation::ADMOBINTERSTITIAL: return "ADMOBINTERSTITIAL";
        case MyInterstitialAdsMediation::APPLOVININTERSTITIAL: return "APPLOVININTERSTITIAL";
        case MyInterstitialAdsMediation::STARTAPPINTERSTITIAL: return "STARTAPPINTERSTITIAL";
        case MyInterstitialAdsMediation::CHARTBOOST: return "CHARTBOOST";
    }
    // Reached only by a number without an enumerator, such as a cast 9. The empty view differs
    // from the name of EMPTY, which is a five-letter text.
    return {};
}

// The overloads keep equal numbers apart: 1 is UNITYADS among the interstitials but
// ADMOBREWARDEDVIDEO here.
std::string_view memberName(MyRewardedVideoAdsMediation value) {
    switch (value) {
        case MyRewardedVideoAdsMediation::EMPTY: return "EMPTY";
        case MyRewardedVideoAdsMediation::UNITYADSREWARDEDVIDEO: return "UNITYADSREWARDEDVIDEO";
        case MyRewardedVideoAdsMediation::ADMOBREWARDEDVIDEO: return "ADMOBREWARDEDVIDEO";
        case MyRewardedVideoAdsMediation::FACEBOOKREWARDED: return "FACEBOOKREWARDED";
    }
    return {};
}

// These names are in mixed case, as their enumerators are, so an exact comparison needs
// "AdmobNative", not capitals.
std::string_view memberName(MyNativeAdsMediation value) {
    switch (value) {
        case MyNativeAdsMediation::EMPTY: return "EMPTY";
        case MyNativeAdsMediation::FacebookNative: return "FacebookNative";
        case MyNativeAdsMediation::AdmobNative: return "AdmobNative";
    }
    return {};
}

}  // namespace game
