/*
 * Implements a client that reports through text messages to a named scene object instead of
 * events. Preloading and showing go through AdNetworks, and each outcome ends in message(), which
 * queues the text for the main thread.
 */
#include "platform/packages/adnet/QuickAds.h"

#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/adnet/AdNetworks.h"

namespace engine::adnet {

QuickAds& QuickAds::instance() { return AdNetworks::required().quickAds(); }

void QuickAds::initializeSdk() { ++m_initializeCount; }

void QuickAds::preloadInterstitial() {
    AdNetworks::required().scheduleLoad([this](bool filled) {
        if (filled) m_preloaded = true;
        message(filled ? "LOADEDINTER" : "LOADINTERFAILED");
    });
}

bool QuickAds::showInterstitial() {
    if (!m_preloaded || AdNetworks::required().overlayShowing()) return false;
    // Used up by the show; the next one needs a new preload.
    m_preloaded = false;
    if (!AdNetworks::required().showOverlay(false, "Interstitial " + m_key, {},
                                            [this](bool) { message("HIDDENINTER"); })) {
        return false;
    }
    message("DISPLAYEDINTER");
    return true;
}

void QuickAds::message(const std::string& text) {
    if (m_receiver.empty()) return;
    // The receiver's name is copied now, but the object is looked up at delivery, so one that has
    // gone by then is simply skipped.
    AdNetworks::required().post(
        [receiver = m_receiver, text] {
            World* w = World::current();
            SceneObject* o = w ? w->find(receiver) : nullptr;
            if (!o) return;
            // Collected before any call, since a handler may add or remove components and upset
            // the loop over them.
            std::vector<Component*> receivers;
            for (const auto& c : o->components()) {
                if (registry().findMethod(*c, "onQuickAdsMessage")) receivers.push_back(c.get());
            }
            for (Component* c : receivers) registry().call(*c, "onQuickAdsMessage", Arg(text));
        },
        true);
}

}  // namespace engine::adnet
