#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// Switches its scene object off `wait` seconds after every activation (each enabling arms the delay
/// again, through a delayed invocation of "DisableAfterTime").
class DisableGameObject : public engine::Component {
public:
    float wait = 3.f;

    static void describe(engine::Describe<DisableGameObject>& d);

    /// Deactivates the scene object.
    void DisableAfterTime();

    void onEnable() override;
};

}  // namespace game
