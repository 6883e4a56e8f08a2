#pragma once

namespace game {

/// Registers the menu types: WatchVideoType, the GameEvent asset and its listener, UIManager,
/// ContainerWiddth.
void registerMenus();

}  // namespace game
