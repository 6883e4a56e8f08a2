#pragma once

#include "platform/core/Component.h"

namespace game {

/// A panel that restores the time scale to 1 and removes its own object 7 s (game time) later.
class loadingPanel : public engine::Component {
public:
    static constexpr float kLifetimeSeconds = 7.f;

    void onFirstFrame() override;
};

}  // namespace game
