#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// Sits on each transformation model so that its "Switch" animation can call the swap step of the
/// running transformation at its swap point (an animation event naming `TransfromNow`).
class TransformEvent : public engine::Component {
public:
    static void describe(engine::Describe<TransformEvent>& d);
    /// Calls `PlayerTransformation::ins->SwitchNow()`.
    void TransfromNow();
};

}  // namespace game
