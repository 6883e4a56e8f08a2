#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::ui {
class Text;
}

namespace game {

/// The help panel's list of controls: each action of the game with the keys bound to it now (after
/// any rebinding), one per line, in the chosen language. Written each time the panel is shown.
class HelpPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> keysText;

    static void describe(engine::Describe<HelpPanel>& d);

    void onEnable() override;
    /// Writes the list again.
    void refresh();
};

}  // namespace game
