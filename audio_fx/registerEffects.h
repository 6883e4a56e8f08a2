#pragma once

namespace game {

/// Registers the camera shake and the small effect components of this folder.
void registerEffects();

}  // namespace game
