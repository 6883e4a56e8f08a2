#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// Removes its scene object `lifetime` seconds (scaled) after the component is created.
class Destroy : public engine::Component {
public:
    float lifetime = 2.f;

    static void describe(engine::Describe<Destroy>& d);

    void onCreate() override;
};

}  // namespace game
