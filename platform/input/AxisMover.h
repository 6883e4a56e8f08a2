#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace engine::input {

/// Moves its object over the ground plane by two virtual axes (keyboard, gamepad stick or the
/// on-screen joystick alike): a free camera for demo scenes and play-testing.
class AxisMover : public Component {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float speed = 8.f;  ///< metres per second at full deflection

    static void describe(Describe<AxisMover>& d);

    void onUpdate() override;
};

}  // namespace engine::input
