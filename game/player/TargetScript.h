#pragma once

#include "game/level/AimTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

class AimAssist;

/// Sits on a targetable enemy and keeps it in the active form's aim-assistance list while it is
/// closer than the list's `assistRange` and less than 27 degrees off the main camera's line of
/// sight. Passive for good once it has looked up a form without aim assistance (until re-enabled).
/// A practice target (`practiceRadius` > 0) is listed only while the form is within that radius of it,
/// so it never draws the aim away from the enemies of a level fought elsewhere.
class TargetScript : public engine::Component, public AimTarget {
public:
    engine::Ref<AimAssist> aim;
    float dist = 0.f;   ///< to the form's body, units
    float angle = 0.f;  ///< off the camera's forward direction, degrees
    bool isInRange = false;
    int cPlayer = 0;
    engine::Ref<engine::SceneObject> player;
    bool UsesAim = false;
    /// Designer-set, units: 0 for an enemy; for a practice target the radius of its practice area.
    float practiceRadius = 0.f;

    /// Half-angle of the cone in front of the camera in which enemies are listed, degrees.
    static constexpr float kConeDegrees = 27.f;

    static void describe(engine::Describe<TargetScript>& d);

    void AddTarget();
    /// Leaves the list and clears the chosen target (the next aim update chooses again).
    void RemoveTarget();
    /// Leaves the list and stays passive: the enemy it marks was destroyed.
    void withdraw() override;

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void lookUpPlayer();
    bool listed() const;

    bool m_waitingForLevel = false;
};

}  // namespace game
