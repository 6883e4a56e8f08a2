#pragma once

#include "platform/core/Event.h"

namespace game {

// The menu manager's own class-wide game events (the run's steps are the level's, in LevelEvents):
// callback lists without arguments. Subscribing adds an (object, method) pair, unsubscribing removes the most recently
// added equal pair, raising calls them in the order they were added; raising an event nobody listens to does nothing.
struct GameOverEvent : engine::Event<> {};
struct LevelUpEvent : engine::Event<> {};
struct WatchVideCoins : engine::Event<> {};

}  // namespace game
