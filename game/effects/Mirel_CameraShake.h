#pragma once

#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::render {
class Camera;
}

namespace game {

/// Shakes a camera once when enabled, and again on `PlayShake`: the camera moves back and forth
/// along the line to the shaker and turns by smooth noise, with a strength that follows `ShakeCurve`
/// over `Duration` and fades to nothing at `DistanceForce` units from the shaker. Only the shaker
/// enabled most recently runs; an older one stops at its next frame.
class Mirel_CameraShake : public engine::Component {
public:
    ~Mirel_CameraShake() override;

    engine::Curve ShakeCurve = engine::Curve::easeOut();
    float Duration = 2.f;  ///< seconds of one shake
    float Speed = 22.f;    ///< oscillation rate
    float Magnitude = 1.f;
    float DistanceForce = 100.f;  ///< units: camera-to-shaker distance at which the shake is gone
    float RotationDamper = 2.f;
    bool IsEnabled = true;  ///< shake by itself when enabled
    engine::Ref<engine::render::Camera> Cam;

    bool isPlaying = false;  ///< a shake starts on the next frame
    bool canUpdate = false;  ///< this is the shaker allowed to run

    // State of the running shake.
    float elapsed = 0.f;
    engine::Vec3 originalCamRotation{0.f};
    engine::Vec3 direction{0.f};
    float time = 0.f;
    float randomStart = 0.f;
    float distanceDamper = 0.f;
    engine::Vec3 oldRotation{0.f};

    /// The enabled shakers of every world; none once their worlds have ended.
    static std::size_t enabledCount();
    static void describe(engine::Describe<Mirel_CameraShake>& d);

    /// Ends a running shake where it is and starts a new one.
    void PlayShake();
    /// Straightens the camera: its local rotation becomes identity.
    void ResetCam();

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void onRemove() override;

private:
    engine::Routine Shake();
};

}  // namespace game
