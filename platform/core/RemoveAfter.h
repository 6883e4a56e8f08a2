#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace engine {

/// Removes its object `seconds` of scaled time after it first becomes active: explosions, muzzle
/// flashes and other effects that end by themselves.
class RemoveAfter : public Component {
public:
    float seconds = 2.f;

    static void describe(Describe<RemoveAfter>& d);
    void onCreate() override;
};

}  // namespace engine
