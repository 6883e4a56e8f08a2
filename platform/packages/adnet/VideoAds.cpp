#include "platform/packages/adnet/VideoAds.h"

#include <cassert>

#include "platform/packages/adnet/AdNetworks.h"

namespace engine::adnet {
namespace {

AdNetworks& networks() {
    AdNetworks* n = AdNetworks::current();
    assert(n && "the world has no AdNetworks service");
    return *n;
}

}  // namespace

VideoAds& VideoAds::instance() { return networks().videoAds(); }

void VideoAds::initialize(const std::string& gameId) {
    ++m_initializeCount;
    m_gameId = gameId;
    if (m_initialized) return;
    m_initialized = true;
    load(kDefaultPlacement);
    load(kRewardedPlacement);
}

bool VideoAds::isReady(const std::string& placement) const {
    auto it = m_ready.find(placement);
    return it != m_ready.end() && it->second;
}

void VideoAds::load(const std::string& placement) {
    networks().scheduleLoad([this, placement](bool filled) {
        if (filled) m_ready[placement] = true;
        else load(placement);  // the network keeps trying on its own
    });
}

void VideoAds::show() {
    if (!isReady() || networks().overlayShowing()) return;
    m_ready[kDefaultPlacement] = false;
    networks().showOverlay(false, "Video ad " + m_gameId, {}, [this](bool) { load(kDefaultPlacement); });
}

void VideoAds::show(const std::string& placement, const ShowOptions& options) {
    AdNetworks& n = networks();
    if (!isReady(placement) || n.overlayShowing()) {
        if (options.resultCallback) n.post([cb = options.resultCallback] { cb(ShowResult::Failed); });
        return;
    }
    m_ready[placement] = false;
    const bool rewarded = placement == kRewardedPlacement;
    const bool shown = n.showOverlay(rewarded, "Video ad " + placement, {},
                                     [this, &n, placement, cb = options.resultCallback, rewarded](bool watched) {
                                         load(placement);
                                         if (!cb) return;
                                         const ShowResult r =
                                             watched || !rewarded ? ShowResult::Finished : ShowResult::Skipped;
                                         n.post([cb, r] { cb(r); });
                                     });
    if (!shown && options.resultCallback) n.post([cb = options.resultCallback] { cb(ShowResult::Failed); });
}

}  // namespace engine::adnet
