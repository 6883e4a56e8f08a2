/*
 * Implements the interstitial, rewarded-video and banner clients on top of AdNetworks. Each load
 * goes through scheduleLoad, whose completion changes the client's state first and then posts the
 * event to its subscribers. Showing a full-screen ad uses up the loaded state, so another load has
 * to fill before the next show. Banners skip the overlay and own a scene object instead, which
 * appears with the first filled load.
 */
#include "platform/packages/adnet/MobileAds.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/adnet/AdNetworks.h"

namespace engine::adnet {

namespace {

constexpr const char* kNoFill = "No fill";

}  // namespace

void InterstitialAd::loadAd(const AdRequest& request) {
    ++m_loadCount;
    m_lastRequest = request;
    // A weak pointer lets the owner drop the ad while it loads. It is locked again inside the
    // posted callback, because the owner may let go between completion and delivery.
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    AdNetworks& n = AdNetworks::required();
    n.scheduleLoad([self, &n](bool filled) {
        auto ad = self.lock();
        if (!ad) return;
        // Set before the event is posted, so a handler of onAdLoaded already sees isLoaded() true
        // and can call show(). A failed load leaves an earlier loaded ad as it is.
        if (filled) ad->m_loaded = true;
        n.post([self, filled] {
            if (auto a = self.lock()) {
                if (filled) a->onAdLoaded.raise();
                else a->onAdFailedToLoad.raise(kNoFill);
            }
        });
    });
}

bool InterstitialAd::show() {
    AdNetworks& n = AdNetworks::required();
    // One full-screen ad at a time: while another is on show the loaded one is kept for later.
    if (!m_loaded || n.overlayShowing()) return false;
    m_loaded = false;
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    const bool shown = n.showOverlay(false, "Interstitial " + m_adUnitId, {}, [self, &n](bool) {
        n.post([self] {
            if (auto a = self.lock()) a->onAdClosed.raise();
        });
    });
    if (!shown) return false;
    n.post([self] {
        if (auto a = self.lock()) a->onAdOpening.raise();
    });
    return true;
}

std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::instance() {
    return AdNetworks::required().sharedRewardedVideo();
}

void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& adUnitId) {
    ++m_loadCount;
    m_lastRequest = request;
    m_lastAdUnitId = adUnitId;
    AdNetworks& n = AdNetworks::required();
    n.scheduleLoad([this, &n](bool filled) {
        if (filled) m_loaded = true;
        n.post([this, filled] {
            if (filled) onAdLoaded.raise();
            else onAdFailedToLoad.raise(kNoFill);
        });
    });
}

bool RewardBasedVideoAd::show() {
    AdNetworks& n = AdNetworks::required();
    if (!m_loaded || n.overlayShowing()) return false;
    m_loaded = false;
    // The reward is posted when the countdown runs out, not at the close. The close callback
    // ignores its flag, so a skipped video raises onAdClosed without onAdRewarded before it.
    const bool shown = n.showOverlay(
        true, "Rewarded video " + m_lastAdUnitId, [this, &n] { n.post([this] { onAdRewarded.raise(); }); },
        [this, &n](bool) { n.post([this] { onAdClosed.raise(); }); });
    if (shown) n.post([this] { onAdOpening.raise(); });
    return shown;
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : m_adUnitId(std::move(adUnitId)), m_size(size), m_top(position == AdPosition::Top) {}

BannerView::BannerView(std::string adUnitId, AdSize size, int x, int y)
    : m_adUnitId(std::move(adUnitId)), m_size(size), m_x(static_cast<float>(x)), m_y(static_cast<float>(y)) {}

void BannerView::loadAd(const AdRequest& request) {
    if (m_destroyed) return;
    ++m_loadCount;
    m_lastRequest = request;
    std::weak_ptr<BannerView> self = weak_from_this();
    AdNetworks& n = AdNetworks::required();
    n.scheduleLoad([self, &n](bool filled) {
        auto b = self.lock();
        // A banner destroyed during its load gets no object and raises neither event.
        if (!b || b->m_destroyed) return;
        if (filled) b->appear();
        n.post([self, filled] {
            if (auto v = self.lock()) {
                if (filled) v->onAdLoaded.raise();
                else v->onAdFailedToLoad.raise(kNoFill);
            }
        });
    });
}

void BannerView::appear() {
    // A later filled load keeps the object already on screen and still raises onAdLoaded.
    if (m_object) return;
    AdNetworks& n = AdNetworks::required();
    const float y = m_top && m_x == 0.f && m_y == 0.f ? 0.f : m_y;
    m_object = n.createBanner("Banner " + m_adUnitId, m_x, y, static_cast<float>(m_size.width),
                              static_cast<float>(m_size.height));
    n.countBanner();
    // hide() may have been called before the load filled; the new object then starts inactive and
    // waits for show().
    if (m_object && m_hidden) m_object->setActive(false);
}

void BannerView::hide() {
    ++m_hideCount;
    // Remembered even without an object, for appear() to apply later.
    m_hidden = true;
    if (SceneObject* o = m_object.get()) o->setActive(false);
}

void BannerView::show() {
    if (m_destroyed) return;
    m_hidden = false;
    if (SceneObject* o = m_object.get()) o->setActive(true);
}

void BannerView::destroy() {
    if (m_destroyed) return;
    // The flag stays set for good: later loads and shows return at once, and a load still waiting
    // is dropped when it completes.
    m_destroyed = true;
    if (SceneObject* o = m_object.get()) o->world().remove(*o);
    m_object.reset();
}

bool BannerView::isVisible() const {
    const SceneObject* o = m_object.get();
    // Asks for activity in the hierarchy, so a banner under an inactive parent counts as not
    // visible.
    return o && !m_destroyed && o->activeInHierarchy();
}

}  // namespace engine::adnet
