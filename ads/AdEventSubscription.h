#pragma once

#include <memory>
#include <string>

namespace game {

/// One adapter's handlers on one ad object's events, listed once for subscribing and for taking
/// back. An adapter replaces its interstitial with every request, and the shared rewarded video
/// outlives the adapter: a handler left subscribed would answer for a dead adapter, or a watched
/// video would pay twice.
template <class Owner, class Ad>
class AdEventSubscription {
public:
    using Plain = void (Owner::*)();
    using WithMessage = void (Owner::*)(const std::string&);
    struct Handlers {
        Plain loaded = nullptr;
        WithMessage failedToLoad = nullptr;
        Plain opening = nullptr;
        Plain rewarded = nullptr;  ///< for ads that pay a reward
        Plain closed = nullptr;
        Plain leftApplication = nullptr;
    };

    AdEventSubscription(Owner* owner, const Handlers& handlers) : m_owner(owner), m_handlers(handlers) {}
    ~AdEventSubscription() { reset(); }
    AdEventSubscription(const AdEventSubscription&) = delete;
    AdEventSubscription& operator=(const AdEventSubscription&) = delete;

    /// Subscribes the handlers to `ad`, taking them back from the ad subscribed before; the ad
    /// already subscribed to is left as it is, so no handler runs twice for one event.
    void subscribeTo(std::shared_ptr<Ad> ad) {
        if (ad == m_ad) return;
        reset();
        m_ad = std::move(ad);
        if (m_ad) each(*m_ad, [this](auto& event, auto method) { event.subscribe(m_owner, method); });
    }

    /// Takes every handler back; nothing is subscribed afterwards.
    void reset() {
        if (m_ad) each(*m_ad, [this](auto& event, auto method) { event.unsubscribe(m_owner, method); });
        m_ad.reset();
    }

    /// The ad the handlers are subscribed to; null when none.
    const std::shared_ptr<Ad>& ad() const { return m_ad; }

private:
    template <class F>
    void each(Ad& ad, F&& f) const {
        f(ad.onAdLoaded, m_handlers.loaded);
        f(ad.onAdFailedToLoad, m_handlers.failedToLoad);
        f(ad.onAdOpening, m_handlers.opening);
        if constexpr (requires { ad.onAdRewarded; }) f(ad.onAdRewarded, m_handlers.rewarded);
        f(ad.onAdClosed, m_handlers.closed);
        f(ad.onAdLeavingApplication, m_handlers.leftApplication);
    }

    Owner* m_owner;
    Handlers m_handlers;
    std::shared_ptr<Ad> m_ad;
};

}  // namespace game
