#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// Removes its object `LifeTime` seconds (scaled) after it starts.
class TimeToLive : public engine::Component {
public:
    float LifeTime = 1.f;

    static void describe(engine::Describe<TimeToLive>& d);

    /// Removes the object at once (at the end of this frame).
    void DestroyGO();
    void onFirstFrame() override;
};

}  // namespace game
