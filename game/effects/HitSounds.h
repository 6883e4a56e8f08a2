#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// The punch and kick sounds of a ground form, bound by designers to the controller's strike events.
class HitSounds : public engine::Component {
public:
    std::string rightPunch = "RightPunch";
    std::string leftPunch = "LeftPunch";
    std::string kick = "Kick";

    static void describe(engine::Describe<HitSounds>& d);

    void RightPunch();
    void LeftPunch();
    void Kick();
};

}  // namespace game
