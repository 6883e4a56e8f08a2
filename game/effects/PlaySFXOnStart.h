#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// Plays a named effect at its object, as a child sound that moves with it, when the object starts.
class PlaySFXOnStart : public engine::Component {
public:
    std::string sfx;

    static void describe(engine::Describe<PlaySFXOnStart>& d);
    void onFirstFrame() override;
};

}  // namespace game
