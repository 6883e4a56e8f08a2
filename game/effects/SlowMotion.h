#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// While enabled, sets the time scale every frame: 0.25 while the physical key Q is held, else 1, with
/// the physics step scaled alike. It overrides every other time scale, a pause included.
class SlowMotion : public engine::Component {
public:
    bool enableSloMo = true;

    static void describe(engine::Describe<SlowMotion>& d);
    void onUpdate() override;
};

}  // namespace game
