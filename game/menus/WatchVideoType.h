#pragma once

namespace game {

/// The reward asked for with a rewarded video.
enum class WatchVideoType : int { Coins = 0, SkipLevel = 1, Coin2X = 2 };

}  // namespace game
