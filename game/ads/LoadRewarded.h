#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// Keeps the rewarded videos loading: polls the sequencer 5 s of game time after it starts and then
/// every 5 s plus one frame (the countdown stands still while the time scale is 0). Online only.
class LoadRewarded : public engine::Component {
public:
    float interval = 10.f;

    static void describe(engine::Describe<LoadRewarded>& d);
    void onFirstFrame() override;
    void onUpdate() override;
};

}  // namespace game
