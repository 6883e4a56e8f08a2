/*
 * Makes the ad components known to the engine's registry and adds the "ads" field to its report.
 * The string is the name the registry receives, separate from the C++ class name, so renaming a
 * class does not change it.
 */
#include "game/ads/register.h"

#include "game/ads/Ad.h"
#include "game/ads/AdsReport.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/DestroyNativeBanner.h"
#include "game/ads/LoadRewarded.h"
#include "game/ads/Promo_Image.h"
#include "game/ads/Reader.h"
#include "game/ads/Rewarded_ad.h"
#include "game/ads/ShowNativeBanner.h"
#include "game/ads/adAvailable.h"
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
    // The report is built when the callback runs, not at registration.
    engine::addReportField("ads", [](engine::World&) { return adsReport(); });
}

}  // namespace game
