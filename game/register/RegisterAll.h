#pragma once

namespace engine {
class World;
}

namespace game {

/// Registers every component, record and enumeration of the engine layer and the game with the type
/// registry. Safe to call more than once.
void registerAll();

/// Adds the platform services a game world runs with, in frame order (input before UI; physics,
/// navigation, animation, audio). Headless worlds get the silent audio device and no renderer.
void addServices(engine::World& world);

}  // namespace game
