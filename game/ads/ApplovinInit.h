#pragma once

#include <string>

namespace game {

/// Interstitials of the third network.
class ApplovinInit {
public:
    /// Sets the key, initialises, names the live sequencer's scene object as the receiver of the
    /// network's messages and preloads an interstitial.
    void initialize(const std::string& id);
    bool ShowInterstitial();
};

}  // namespace game
