#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

/// Looks at `ObjectLookAt` and orbits it about the world vertical axis at `speed` degrees per second.
class RotateCameraAround : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ObjectLookAt;  ///< none: its own object
    float speed = 10.f;                             ///< degrees per second

    static void describe(engine::Describe<RotateCameraAround>& d);
    void onFirstFrame() override;
    void onUpdate() override;
};

}  // namespace game
