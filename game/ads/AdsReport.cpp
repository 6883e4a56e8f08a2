/*
 * Builds a JSON snapshot of the sequencer's slots and of the network counters. It only reads: the
 * lists come from the live sequencer, the counts from the current network object, and either of
 * the two may be absent.
 */
#include "game/ads/AdsReport.h"

#include "game/ads/AdsSequence.h"
#include "platform/packages/adnet/AdNetworks.h"

namespace game {
namespace {

template <class E>
nlohmann::json listJson(const std::optional<std::vector<E>>& list) {
    // An unset list becomes null and an empty one becomes [], so the report tells "never
    // configured" from "configured with nothing".
    if (!list) return nullptr;
    nlohmann::json out = nlohmann::json::array();
    for (E v : *list) out.push_back(static_cast<int>(v));
    return out;
}

}  // namespace

nlohmann::json adsReport() {
    nlohmann::json r;
    AdsSequence* s = AdsSequence::instance.get();
    if (!s) return nullptr;
    r["no_internet"] = s->NoInternet;
    nlohmann::json slots = nlohmann::json::array();
    for (const AdScene& slot : s->scenesArray) {
        nlohmann::json j;
        j["interstitial"] =
            slot.interstialScene ? listJson(slot.interstialScene->interstitialAndVideoDetails) : nullptr;
        j["rewarded"] = slot.rewardedScene ? listJson(slot.rewardedScene->RewardedVideoDetails) : nullptr;
        j["native"] = slot.nativeAdScene ? listJson(slot.nativeAdScene->NativeDetails) : nullptr;
        slots.push_back(std::move(j));
    }
    r["slots"] = std::move(slots);
    // The zeros stand when there is no network object, so the three keys are present either way.
    nlohmann::json shown = {{"interstitial", 0}, {"rewarded", 0}, {"banner", 0}};
    if (auto* networks = engine::adnet::AdNetworks::current()) {
        shown["interstitial"] = networks->counts().interstitials;
        shown["rewarded"] = networks->counts().rewarded;
        shown["banner"] = networks->counts().banners;
    }
    r["shown"] = std::move(shown);
    return r;
}

}  // namespace game
