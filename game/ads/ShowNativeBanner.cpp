/*
 * Shows the promotion pop-up and a banner while a panel is enabled and removes them when it is
 * disabled. Enabled panels are recorded in a list shared by all instances, which anyShown prunes
 * before it answers.
 */
#include "game/ads/ShowNativeBanner.h"

#include "game/ads/AdsSequence.h"
#include "game/ads/Promo_Image.h"

namespace game {

void ShowNativeBanner::describe(engine::Describe<ShowNativeBanner>& d) {
    d.field("BanerArgue", &ShowNativeBanner::BanerArgue);
}

std::vector<engine::Ref<ShowNativeBanner>> ShowNativeBanner::s_shown;

bool ShowNativeBanner::anyShown() {
    // Weak references: a world that ends without disabling its panels leaves none behind.
    std::erase_if(s_shown, [](const engine::Ref<ShowNativeBanner>& r) { return !r || !r->isActiveAndEnabled(); });
    return !s_shown.empty();
}

void ShowNativeBanner::onEnable() {
    s_shown.emplace_back(this);
    if (Promo_Image* promo = Promo_Image::ins.get()) promo->showPopUp();
    if (AdsSequence* s = AdsSequence::instance.get()) s->ShowBannerAds(BanerArgue);
}

void ShowNativeBanner::onDisable() {
    // Taken out before destroyPopUp runs, so a call to anyShown from there would no longer count
    // this panel.
    std::erase_if(s_shown, [this](const engine::Ref<ShowNativeBanner>& r) { return !r || r.get() == this; });
    if (Promo_Image* promo = Promo_Image::ins.get()) promo->destroyPopUp();
    if (AdsSequence* s = AdsSequence::instance.get()) s->DestroyBannerAds();
}

}  // namespace game
