#pragma once

#include "platform/core/Event.h"

namespace game {

// The menu manager's class-wide game events: callback lists without arguments. Subscribing adds an
// (object, method) pair, unsubscribing removes the most recently added equal pair, raising calls them
// in the order they were added; raising an event nobody listens to does nothing.
struct GameStartEvent : engine::Event<> {};
struct PauseEvent : engine::Event<> {};
struct ResumeEvent : engine::Event<> {};
struct SkipLevelEvent : engine::Event<> {};
struct GameOverEvent : engine::Event<> {};
struct LevelUpEvent : engine::Event<> {};
struct WatchVideCoins : engine::Event<> {};
struct Coin2XEvent : engine::Event<> {};

}  // namespace game
