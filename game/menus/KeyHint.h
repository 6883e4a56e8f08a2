#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::ui {
class Text;
}

namespace game {

/// The key of an action on the button that does it (the HUD's form switches): the first keyboard key
/// bound to `action` now, written into `keyText`, and written again whenever a binding changes, so a
/// rebound key shows at once. Nothing bound: the text is empty.
class KeyHint : public engine::Component {
public:
    std::string action;
    engine::Ref<engine::ui::Text> keyText;

    static void describe(engine::Describe<KeyHint>& d);

    void onEnable() override;
    void onUpdate() override;
    /// Writes the key now.
    void refresh();

private:
    std::uint64_t m_shownVersion = ~std::uint64_t{0};
};

}  // namespace game
