#pragma once

#include <cstdint>
#include <limits>

#include "game/level/FlightStamina.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
namespace physics {
class CharacterMover;
}
namespace character {
class Health;
}
namespace render {
class Camera;
}
}  // namespace engine

namespace game {

class ARPGcameraC;

/// Flies the flying form: "Vertical" flies forward or back, U and I climb and descend, L boosts on
/// stamina and widens the view, "Horizontal" banks while the follow camera `Cam` turns the heading
/// (the jet's yaw is always `Cam.x`). Pitch and roll are attitude only; movement ignores pitch.
/// Every frame it measures the height above the ground and shows the forms' switch buttons only
/// while the jet is within `MaxGroundDistance` of it. A destroyed jet (its Health at 0) takes no
/// input and offers no switch.
class FlyControllerC : public engine::Component, public FlightStamina {
public:
    float Stamina = 0.f;      ///< set to maxStamina on the first frame; the level controller writes it
    float normalSpeed = 2.f;  ///< cruise speed, units per second
    float BoostSpeed = 10.f;
    float BackSpeed = 10.f;  ///< speed whenever "Vertical" is negative
    float TurnSpeed = 5.f;   ///< handed to the camera on the first frame
    float maxStamina = 100.f;
    float flightStamina() const override { return Stamina; }
    float flightMaxStamina() const override { return maxStamina; }
    void setFlightStamina(float value) override { Stamina = value; }
    float GoUp = 0.f;       ///< climb of the next frame's move: 2, -2 or 0
    float Turn = 0.f;       ///< roll, degrees
    float xRotation = 0.f;  ///< pitch, degrees (positive: nose down)
    bool GotoIdleX = false;
    bool GotoIdleZ = false;
    engine::Ref<engine::physics::CharacterMover> controller;
    float c_Speed = 0.f;
    engine::Ref<ARPGcameraC> Cam;
    bool inBoost = false;
    engine::Vec3 directionVector{0.f};
    engine::Quat moveRot{1.f, 0.f, 0.f, 0.f};
    float fov = 0.f;
    /// Last measured distance to the ground below; infinite until a ray first finds ground in reach.
    float groundDistance = std::numeric_limits<float>::infinity();
    engine::Ref<engine::render::Camera> MyCam;
    engine::Ref<engine::SceneObject> SpeedParticles;
    float MaxGroundDistance = 5.f;
    engine::physics::RaycastHit groundHit;  ///< valid only within the frame that cast it
    engine::Ref<engine::SceneObject> BlastEffect;
    bool canChange = false;         ///< the switch buttons are shown by this controller
    float dist = 50.f;              ///< ground ray length beyond half the capsule height
    std::uint32_t groundLayer = 1;  ///< layer mask of the ground ray (the first layer)

    static void describe(engine::Describe<FlyControllerC>& d);

    /// Shows or hides the switch button of every form, this form's own included.
    void activeDeactiveBtns(bool active);
    /// The jet is destroyed: shows the blast and takes the flying form's controls and switch buttons away.
    void DestroyShip();

    void onFirstFrame() override;
    void onEnable() override;
    void onUpdate() override;
    /// True once the jet's own Health has reached 0.
    bool destroyed() const;

protected:
    /// Measures `groundDistance` with one ray down and shows or hides the switch buttons.
    virtual void CheckGroundDistance();

private:
    engine::Ref<engine::character::Health> m_health;
    // The switch buttons' state is applied by the first check after the jet becomes the active form,
    // whatever the scene showed before: a jet that starts high hides them from its first frame.
    bool m_buttonsApplied = false;
};

}  // namespace game
