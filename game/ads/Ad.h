#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// A button that asks the sequencer for an interstitial of ad slot `argu` when clicked (online only).
class Ad : public engine::Component {
public:
    int argu = 0;

    static void describe(engine::Describe<Ad>& d);
    void OnButtonClick();
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
