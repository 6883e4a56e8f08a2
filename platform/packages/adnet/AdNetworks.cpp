/*
 * Simulates ad networks within the game: a load request waits out a delay, then succeeds or fails
 * by a fill rate, and ads are drawn as UI objects under one shared canvas. onInput drives it,
 * completing the loads that have come due and then running the callbacks queued for the main
 * thread. Other callbacks go to a worker thread that lives as long as the service. One mutex
 * guards the load list, both callback queues and the worker's flags, and it is released before a
 * completion or callback runs, since these may schedule or post again.
 */
#include "platform/packages/adnet/AdNetworks.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/adnet/AdOverlay.h"
#include "platform/packages/adnet/MobileAds.h"
#include "platform/packages/adnet/QuickAds.h"
#include "platform/packages/adnet/VideoAds.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/web/Web.h"

namespace engine::adnet {

namespace {

constexpr const char* kRootName = "AdNetworkOverlay";
constexpr int kOverlaySortOrder = 1000;

// Anchors at the parent's opposite corners with a zero size delta make the object exactly as large
// as its parent, and it follows when the parent resizes.
ui::RectTransform& stretch(SceneObject& o) {
    auto* r = o.addComponent<ui::RectTransform>();
    r->anchorMin = {0.f, 0.f};
    r->anchorMax = {1.f, 1.f};
    r->sizeDelta = {0.f, 0.f};
    return *r;
}

ui::Text& label(SceneObject& parent, const std::string& text, int fontSize) {
    SceneObject* o = parent.world().createObject("Label", &parent);
    stretch(*o);
    auto* t = o->addComponent<ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = ui::TextAnchor::MiddleCenter;
    // Keeps the text out of pointer hits, so a tap on a button's label reaches the button.
    t->raycastTarget = false;
    return *t;
}

}  // namespace

AdNetworks::AdNetworks(World& world, AdNetSettings s)
    : settings(s), m_world(world), m_random(0xad0e7u ^ 0x9e3779b97f4a7c15ull) {
    // A stored preference wins over the fill rate passed in by the caller.
    if (world.prefs().hasKey("AdNetFillRate")) settings.fillRate = world.prefs().getFloat("AdNetFillRate", 1.f);
    m_rewarded.reset(new RewardBasedVideoAd());
    m_videoAds = std::make_unique<VideoAds>();
    m_quickAds = std::make_unique<QuickAds>();
    // Started last, after the ad objects exist. The thread holds `this`, so the destructor has to
    // join it before any member goes away.
    m_backgroundThread = std::thread([this] { backgroundLoop(); });
}

AdNetworks::~AdNetworks() {
    {
        // Setting the flag under the mutex keeps the worker from missing it between testing its
        // condition and falling asleep. A callback already running is finished first; those still
        // queued are dropped.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_backgroundWake.notify_all();
    m_backgroundThread.join();
}

AdNetworks& AdNetworks::required() {
    AdNetworks* n = current();
    assert(n && "the world has no AdNetworks service");
    return *n;
}

AdNetworks* AdNetworks::current() {
    World* w = World::current();
    return w ? w->service<AdNetworks>() : nullptr;
}

// Callers share ownership of the rewarded ad, so it can outlive this service. The two networks
// below are plain references, valid only while the service exists.
std::shared_ptr<RewardBasedVideoAd> AdNetworks::sharedRewardedVideo() { return m_rewarded; }
VideoAds& AdNetworks::videoAds() { return *m_videoAds; }
QuickAds& AdNetworks::quickAds() { return *m_quickAds; }

// Decides whether one load succeeds. Rates of 1 or more and 0 or less are settled without drawing
// a number; between them, a rate of 0.25 fills on a draw of 0.1 and fails on 0.6.
bool AdNetworks::fill() {
    // Like a real network, nothing loads while the device has no network.
    if (const web::Web* w = m_world.service<web::Web>(); w && w->reachability() == web::Reachability::NotReachable) {
        return false;
    }
    if (settings.fillRate >= 1.f) return true;
    if (settings.fillRate <= 0.f) return false;
    return m_random.value() < settings.fillRate;
}

// The delay counts in real time: requested at 10.0 s with a 0.5 s delay, the load completes in the
// first onInput at or after 10.5 s.
void AdNetworks::scheduleLoad(std::function<void(bool)> complete) {
    std::lock_guard lock(m_mutex);
    m_loads.push_back({m_world.time().realtimeSinceStartup + settings.loadDelaySeconds, std::move(complete)});
}

// `mainOnly` overrides the callback thread setting, for callbacks that must run on the main thread
// whatever the settings say.
void AdNetworks::post(std::function<void()> callback, bool mainOnly) {
    {
        std::lock_guard lock(m_mutex);
        if (mainOnly || settings.callbacks == CallbackThread::Main) {
            m_mainCallbacks.push_back(std::move(callback));
            return;
        }
        m_backgroundCallbacks.push_back(std::move(callback));
    }
    m_backgroundWake.notify_all();
}

void AdNetworks::backgroundLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_backgroundWake.wait(lock, [this] { return m_stop || !m_backgroundCallbacks.empty(); });
        if (m_stop) return;
        auto cb = std::move(m_backgroundCallbacks.front());
        m_backgroundCallbacks.pop_front();
        // Set before unlocking, because the queue may already be empty while this callback still
        // runs; drainBackground needs both facts to know the work is done.
        m_backgroundBusy = true;
        lock.unlock();
        cb();
        lock.lock();
        m_backgroundBusy = false;
        if (m_backgroundCallbacks.empty()) m_backgroundIdle.notify_all();
    }
}

// Blocks until the worker has emptied its queue and returned from its last callback. Never call it
// from a background callback: it would wait for itself.
void AdNetworks::drainBackground() {
    std::unique_lock lock(m_mutex);
    m_backgroundIdle.wait(lock, [this] { return m_backgroundCallbacks.empty() && !m_backgroundBusy; });
}

void AdNetworks::flushCallbacks() {
    // A callback may post more; they run in the next flush, as they would in the next frame.
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(m_mutex);
        due.swap(m_mainCallbacks);
    }
    for (auto& cb : due) cb();
}

// Completes every waiting load at once, whatever its due time. Loads scheduled by those
// completions land in the emptied list and stay there.
void AdNetworks::completeLoads() {
    std::vector<PendingLoad> due;
    {
        std::lock_guard lock(m_mutex);
        due.swap(m_loads);
    }
    for (auto& l : due) l.complete(fill());
    flushCallbacks();
}

void AdNetworks::onInput(World& world) {
    std::vector<PendingLoad> due;
    {
        std::lock_guard lock(m_mutex);
        const double now = world.time().realtimeSinceStartup;
        // After an erase the index stays put, since the next load has moved into its place. With
        // loads due at 1, 3 and 2 and the time at 2.5, the first and last are taken, in the order
        // they were scheduled.
        for (std::size_t i = 0; i < m_loads.size();) {
            if (m_loads[i].dueAt <= now) {
                due.push_back(std::move(m_loads[i]));
                m_loads.erase(m_loads.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // The fill is decided now, not at the request, so a network lost during the delay fails the
    // load. Callbacks posted by these completions run in the flush just below.
    for (auto& l : due) l.complete(fill());
    flushCallbacks();
}

SceneObject& AdNetworks::overlayRoot() {
    if (SceneObject* r = m_root.get()) return *r;
    SceneObject* root = m_world.createObject(kRootName);
    // Inactive while it is put together, so the canvas becomes active with its sort order and
    // transform already in place.
    root->setActive(false);
    auto* canvas = root->addComponent<ui::Canvas>();
    canvas->sortOrder = kOverlaySortOrder;
    root->addComponent<ui::RectTransform>();
    root->setActive(true);
    m_world.keepAcrossLoads(*root);
    m_root = root;
    return *root;
}

bool AdNetworks::overlayShowing() const { return static_cast<bool>(m_overlay); }

// Only one overlay can be up: a second request answers false, and neither of its callbacks is
// called.
bool AdNetworks::showOverlay(bool rewarded, const std::string& text, std::function<void()> onWatched,
                             std::function<void(bool)> onClosed) {
    if (m_overlay) return false;
    SceneObject& root = overlayRoot();
    SceneObject* ad = m_world.createObject("Ad", &root);
    stretch(*ad);
    auto* backdrop = ad->addComponent<ui::Image>();
    backdrop->color = rewarded ? Color{0.08f, 0.1f, 0.2f, 0.96f} : Color{0.05f, 0.05f, 0.05f, 0.96f};
    // The stand-in shows what kind of ad it is in the player's language; the network's own name and
    // placement are for the log only.
    i18n::Translations& tr = i18n::Translations::of(m_world);
    const std::string shown = tr.translate(rewarded ? "ad_rewarded" : "ad_advert");
    ui::Text& caption = label(*ad, shown, 40);

    SceneObject* closeObject = m_world.createObject("Close", ad);
    auto* r = closeObject->addComponent<ui::RectTransform>();
    // Anchor and pivot both sit at the top right, so the offset insets the button's own corner by
    // 30 units; it spans 30 to 250 units from the right edge.
    r->anchorMin = r->anchorMax = {1.f, 1.f};
    r->pivot = {1.f, 1.f};
    r->anchoredPosition = {-30.f, -30.f};
    r->sizeDelta = {220.f, 96.f};  // 48 dp at the phones' densities
    closeObject->addComponent<ui::Image>()->color = {0.85f, 0.85f, 0.85f, 0.95f};
    auto* button = closeObject->addComponent<ui::Button>();
    label(*closeObject, tr.translate("ad_close"), 30).color = {0.1f, 0.1f, 0.1f, 1.f};

    auto* overlay = ad->addComponent<AdOverlay>();
    const float seconds = rewarded ? settings.rewardedSeconds : settings.interstitialClosableAfter;
    Ref<SceneObject> adRef(ad);
    overlay->begin(
        rewarded, shown, seconds, std::move(onWatched),
        [this, adRef, onClosed = std::move(onClosed)](bool watched) {
            // The ad object may already be gone, hence the check. `m_overlay` is cleared before
            // `onClosed` runs, so that callback can show another ad straight away.
            if (SceneObject* o = adRef.get()) m_world.remove(*o);
            m_overlay.reset();
            if (onClosed) onClosed(watched);
        },
        Ref<ui::Text>(&caption), Ref<ui::Button>(button));
    button->onClick.addListener([o = Ref<AdOverlay>(overlay)] {
        if (o) o->close();
    });
    m_overlay = overlay;
    if (rewarded) ++m_counts.rewarded;
    else ++m_counts.interstitials;
    logf("Ad network overlay: {}", text);
    return true;
}

void AdNetworks::closeOverlay() {
    if (AdOverlay* o = m_overlay.get()) o->close();
}

void AdNetworks::finishCountdown() {
    if (AdOverlay* o = m_overlay.get()) o->finishCountdown();
}

SceneObject* AdNetworks::createBanner(const std::string& text, float x, float y, float width, float height) {
    SceneObject& root = overlayRoot();
    SceneObject* b = m_world.createObject("Banner", &root);
    auto* r = b->addComponent<ui::RectTransform>();
    r->pivot = {0.f, 1.f};
    // Banners keep to the strip the screens leave free at the top: whatever y a network asks for,
    // the banner stays inside it.
    constexpr float strip = ui::Canvas::kBannerStripHeight;
    // The height is clamped first so that `strip - height` cannot fall below 0, the lower bound
    // for y. In a strip of 100, a banner 60 high asked for at y 70 ends up at 40.
    height = std::clamp(height, 1.f, strip);
    y = std::clamp(y, 0.f, strip - height);
    // A width of 0 or less means the full width of the canvas, and x is then ignored. y counts
    // downward from the top, so it is negated for the anchored position.
    if (width <= 0.f) {
        r->anchorMin = {0.f, 1.f};
        r->anchorMax = {1.f, 1.f};
        r->anchoredPosition = {0.f, -y};
        r->sizeDelta = {0.f, height};
    } else {
        r->anchorMin = r->anchorMax = {0.f, 1.f};
        r->anchoredPosition = {x, -y};
        r->sizeDelta = {width, height};
    }
    b->addComponent<ui::Image>()->color = {0.95f, 0.75f, 0.15f, 0.95f};
    // Like the overlays: the kind of ad in the player's language, the ad unit in the log only.
    (void)text;
    label(*b, i18n::Translations::of(m_world).translate("ad_banner"), 18).color = {0.1f, 0.1f, 0.1f, 1.f};
    return b;
}

void AdNetworks::addCensus(CensusFigures& out) const {
    std::lock_guard lock(m_mutex);
    out.push_back({"ad loads", m_loads.size(), true});
    out.push_back({"ad callbacks", m_mainCallbacks.size(), true});
}

}  // namespace engine::adnet
