#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// Holds the chosen world coordinates of its object at 0, every frame.
class LockAxis : public engine::Component {
public:
    bool LockX = false;
    bool LockY = false;
    bool LockZ = false;

    static void describe(engine::Describe<LockAxis>& d);
    void onUpdate() override;
};

}  // namespace game
