#pragma once

namespace engine::minimap {

/// Registers MinimapController and MinimapMarker.
void registerMinimap();

}  // namespace engine::minimap
