#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Registry.h"

namespace engine::patrol {

/// Spins its object while enabled: a burning wreck, a radar dish. Vehicles carry one disabled and
/// switch it on when they are destroyed.
class Rotator : public Component {
public:
    Vec3 degreesPerSecond{0.f, 90.f, 0.f};  ///< Euler rate about the object's own axes (or the world's)
    bool worldSpace = false;

    static void describe(Describe<Rotator>& d);

    void onUpdate() override;
};

}  // namespace engine::patrol
