#pragma once

#include <cstdint>

namespace game {

/// The kind of an enemy vehicle, and so the target counter of GameManager its destruction lowers:
/// NPC none, Car CarTargetsLeft, Tank TankTargetsLeft, Jet JetTargetsLeft.
enum class VehicleType : std::int32_t { NPC = 0, Car = 1, Tank = 2, Jet = 3 };

}  // namespace game
