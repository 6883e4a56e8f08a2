#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// A button that asks the sequencer for a rewarded video of ad slot `argu` when clicked.
class Rewarded_ad : public engine::Component {
public:
    int argu = 3;

    static void describe(engine::Describe<Rewarded_ad>& d);
    void OnButtonClick();
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
