#pragma once

#include <string>
#include <vector>

#include "game/player/ProjectileSlot.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

class AimAssist;

/// A form's ranged attacks: a table of attack slots. `Shoot` launches a slot's template at each of
/// its spawn points — homing on exactly the aim assistance's target when there is one, straight ahead
/// otherwise — and starts the slot's reload: its touch button stops producing its key and the gauge
/// refills over `resetTime`. A power-attack slot instead switches its attached effect on for a second.
///
/// The aiming settings are written into the template itself, so every later copy of it (from any
/// launcher) homes or flies straight as the last shot decided.
class ProjectileController : public engine::Component {
public:
    std::vector<ProjectileSlot> projectiles;
    std::string ShooterTag = "Player";  ///< "Player" aims with the aim assistance; "Enemy" at the player
    bool Reset_Attack = false;          ///< some slot is reloading
    std::vector<bool> resetting;        ///< per slot: reloading
    engine::Ref<AimAssist> aim;

    /// Seconds the attached effect of a power attack stays on.
    static constexpr float kPowerAttackSeconds = 1.f;

    static void describe(engine::Describe<ProjectileController>& d);

    /// Fires slot `index` (which must exist) and logs "inShoot" for a shot that goes off. Nothing is
    /// fired while the slot's gauge reloads or once the shooter's own Health is at 0. A cluster-bomb
    /// template keeps its type when it is aimed.
    void Shoot(int index);
    /// True while any slot reloads.
    bool checkReset() const;

    void onFirstFrame() override;
    void onUpdate() override;

private:
    engine::Routine PowerAttack(int index);
};

}  // namespace game
