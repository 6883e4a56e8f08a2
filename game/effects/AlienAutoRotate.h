#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// Turns its object by `rotation` (Euler degrees about its own axes) every physics step. The value is
/// multiplied once by the frame time of its first frame, so designers give it in degrees per second
/// of that first frame's rate.
class AlienAutoRotate : public engine::Component {
public:
    engine::Vec3 rotation{0.f};

    static void describe(engine::Describe<AlienAutoRotate>& d);
    void onFirstFrame() override;
    void onPhysicsStep() override;
};

}  // namespace game
