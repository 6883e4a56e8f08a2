#pragma once

namespace game {

/// What an enemy carries for the player's aim assistance, as the enemy sees it: when the enemy is
/// destroyed it withdraws its target, so the aim never locks onto the wreck. The player's target
/// marker implements it; the enemies know no more of the player than this.
class AimTarget {
public:
    /// Leaves the aim's list for good (until enabled again).
    virtual void withdraw() = 0;

protected:
    ~AimTarget() = default;
};

}  // namespace game
