#include "game/ads/AdmobBanner.h"

#include "platform/core/Log.h"

namespace game {

void AdmobBanner::RequestBanner(const std::string& adUnitId) {
    adSize = engine::adnet::AdSize{250, 50};
    if (bannerView) m_replaced.push_back(bannerView);
    // In the banner strip at the top, which no screen lays controls in (at y 250 it covered the
    // settings' "Effects" slider, a key binding and the help's lines).
    bannerView = std::make_shared<engine::adnet::BannerView>(adUnitId, adSize, 40, 0);
    bannerView->loadAd(engine::adnet::AdRequest{});
}

void AdmobBanner::RequestBannerLoding(const std::string& adUnitId) {
    if (bannerViewloading) m_replaced.push_back(bannerViewloading);
    bannerViewloading = std::make_shared<engine::adnet::BannerView>(adUnitId, engine::adnet::AdSize::smartBanner(),
                                                                    engine::adnet::AdPosition::Top);
    bannerViewloading->loadAd(engine::adnet::AdRequest{});
}

void AdmobBanner::DestroyBanner() {
    engine::log("destroyed");
    if (bannerView) {
        bannerView->hide();
        bannerView->destroy();
    }
    if (bannerViewloading) {
        bannerViewloading->hide();
        bannerViewloading->destroy();
    }
    for (auto& view : m_replaced) {
        view->hide();
        view->destroy();
    }
    m_replaced.clear();
}

}  // namespace game
