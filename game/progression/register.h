#pragma once

namespace game {

/// Registers the progression types: level selection, the profile, scene loading and cut scenes.
void registerProgression();

}  // namespace game
