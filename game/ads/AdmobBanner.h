#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/packages/adnet/MobileAds.h"

namespace game {

/// Banners of the first network: a fixed 250 x 50 banner at 40, 250 and a full-width banner at the top.
class AdmobBanner {
public:
    std::shared_ptr<engine::adnet::BannerView> bannerView;
    std::shared_ptr<engine::adnet::BannerView> bannerViewloading;
    engine::adnet::AdSize adSize;

    void RequestBanner(const std::string& adUnitId);
    void RequestBannerLoding(const std::string& adUnitId);
    /// Hides and destroys both views, and the views earlier requests replaced (which would otherwise
    /// stay on screen for the rest of the run). The references stay, so a second call has no effect.
    void DestroyBanner();

private:
    std::vector<std::shared_ptr<engine::adnet::BannerView>> m_replaced;
};

}  // namespace game
