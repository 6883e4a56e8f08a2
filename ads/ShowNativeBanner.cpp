/*
 * Shows the promotion pop-up and a banner on enable and takes both away on disable. The two
 * partners are looked up separately, so a missing pop-up does not hold back the banner.
 */
#include "ads/ShowNativeBanner.h"

#include "ads/AdsSequence.h"
#include "ads/Promo_Image.h"

namespace game {

void ShowNativeBanner::describe(engine::Describe<ShowNativeBanner>& d) {
    d.field("BanerArgue", &ShowNativeBanner::BanerArgue);
}

void ShowNativeBanner::onEnable() {
    if (Promo_Image* promo = Promo_Image::ins.get()) promo->showPopUp();
    if (AdsSequence* s = AdsSequence::instance.get()) s->ShowBannerAds(BanerArgue);
}

void ShowNativeBanner::onDisable() {
    if (Promo_Image* promo = Promo_Image::ins.get()) promo->destroyPopUp();
    if (AdsSequence* s = AdsSequence::instance.get()) s->DestroyBannerAds();
}

}  // namespace game
