#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

/// Ties the promotion pop-up and a banner to its panel: both appear when the panel becomes active and
/// go when it becomes inactive. `BanerArgue` is the banner mode (0 fixed, 1 full width, other none).
class ShowNativeBanner : public engine::Component {
public:
    int BanerArgue = 0;

    static void describe(engine::Describe<ShowNativeBanner>& d);
    void onEnable() override;
    void onDisable() override;

    /// True while at least one such panel is active: the pop-up is wanted on screen.
    static bool anyShown();

private:
    static std::vector<engine::Ref<ShowNativeBanner>> s_shown;
};

}  // namespace game
