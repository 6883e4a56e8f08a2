#pragma once

#include <nlohmann/json.hpp>

namespace game {

/// The run report's "ads": `no_internet`, `slots` (five {"interstitial", "rewarded", "native"}, each the
/// slot's list as numbers, null while unset) and `shown` (ads on show so far by kind). Null when the
/// world has no sequencer.
nlohmann::json adsReport();

}  // namespace game
