#pragma once

namespace game {

/// Registers the ad components: the sequencer, the Reader, the promo pop-up and the ad widgets.
void registerAds();

}  // namespace game
