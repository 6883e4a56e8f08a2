#pragma once

namespace game {

/// Registers the menu types: WatchVideoType, the GameEvent asset and its listener, UIManager,
/// ContainerWiddth, the shop and its character records.
void registerMenus();

}  // namespace game
