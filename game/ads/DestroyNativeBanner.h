#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// A button that removes the banners and the promotion pop-up.
class DestroyNativeBanner : public engine::Component {
public:
    static void describe(engine::Describe<DestroyNativeBanner>& d);
    void OnButtonClick();
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
