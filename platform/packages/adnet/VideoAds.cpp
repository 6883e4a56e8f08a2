/*
 * Implements a client that keeps its placements filled by itself. initialize starts the first
 * loads, a completed load marks its placement ready, a show clears that mark, and closing the ad
 * starts the next load. Results go to the caller's callback through AdNetworks::post.
 */
#include "platform/packages/adnet/VideoAds.h"

#include "platform/packages/adnet/AdNetworks.h"

namespace engine::adnet {

VideoAds& VideoAds::instance() { return AdNetworks::required().videoAds(); }

void VideoAds::initialize(const std::string& gameId) {
    ++m_initializeCount;
    m_gameId = gameId;
    // A repeated call is counted and replaces the game identifier, but starts no second chain of
    // loads.
    if (m_initialized) return;
    m_initialized = true;
    load(kDefaultPlacement);
    load(kRewardedPlacement);
}

bool VideoAds::isReady(const std::string& placement) const {
    // find rather than operator[], so asking about an unknown placement answers false without
    // adding an entry.
    auto it = m_ready.find(placement);
    return it != m_ready.end() && it->second;
}

void VideoAds::load(const std::string& placement) {
    AdNetworks::required().scheduleLoad([this, placement](bool filled) {
        if (filled) m_ready[placement] = true;
        else load(placement);  // the network keeps trying on its own
    });
}

bool VideoAds::show() {
    if (!isReady() || AdNetworks::required().overlayShowing()) return false;
    m_ready[kDefaultPlacement] = false;
    return AdNetworks::required().showOverlay(false, "Video ad " + m_gameId, {},
                                              [this](bool) { load(kDefaultPlacement); });
}

bool VideoAds::show(const std::string& placement, const ShowOptions& options) {
    AdNetworks& n = AdNetworks::required();
    if (!isReady(placement) || n.overlayShowing()) {
        // Posted rather than called here, so by default the caller has its return value before the
        // result arrives.
        if (options.resultCallback) n.post([cb = options.resultCallback] { cb(ShowResult::Failed); });
        return false;
    }
    m_ready[placement] = false;
    const bool rewarded = placement == kRewardedPlacement;
    const bool shown = n.showOverlay(rewarded, "Video ad " + placement, {},
                                     [this, &n, placement, cb = options.resultCallback, rewarded](bool watched) {
                                         load(placement);
                                         if (!cb) return;
                                         // Only the rewarded placement can end as Skipped: closed
                                         // early, watched is false and rewarded is true. Other
                                         // placements report Finished on closing.
                                         const ShowResult r =
                                             watched || !rewarded ? ShowResult::Finished : ShowResult::Skipped;
                                         n.post([cb, r] { cb(r); });
                                     });
    if (!shown && options.resultCallback) n.post([cb = options.resultCallback] { cb(ShowResult::Failed); });
    return shown;
}

}  // namespace engine::adnet
