#pragma once

namespace game {

/// Registers the menu types: WatchVideoType, the GameEvent asset and its listener, UIManager,
/// ContainerWidth, the shop and its character records.
void registerMenus();

}  // namespace game
