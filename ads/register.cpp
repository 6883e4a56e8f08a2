/*
 * Registers the ad components with the engine's registry, each under its class name as text, and
 * adds an "ads" field to the report.
 */
#include "ads/register.h"

#include "ads/Ad.h"
#include "ads/AdsReport.h"
#include "ads/AdsSequence.h"
#include "ads/DestroyNativeBanner.h"
#include "ads/LoadRewarded.h"
#include "ads/Promo_Image.h"
#include "ads/Reader.h"
#include "ads/Rewarded_ad.h"
#include "ads/ShowNativeBanner.h"
#include "ads/adAvailable.h"
#include "platform/core/ReportFields.h"

namespace game {

void registerAds() {
    engine::Registry& r = engine::registry();
    r.component<AdsSequence>("AdsSequence");
    r.component<Reader>("Reader");
    r.component<Promo_Image>("Promo_Image");
    r.component<Ad>("Ad");
    r.component<Rewarded_ad>("Rewarded_ad");
    r.component<ShowNativeBanner>("ShowNativeBanner");
    r.component<LoadRewarded>("LoadRewarded");
    r.component<adAvailable>("adAvailable");
    r.component<DestroyNativeBanner>("DestroyNativeBanner");
    // Hands over a callback instead of a finished value, so `adsReport` is not called during
    // registration; the world passed in is not needed.
    engine::addReportField("ads", [](engine::World&) { return adsReport(); });
}

}  // namespace game
