#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::ui {
class Text;
}

namespace game {

/// One row of the settings panel's key bindings: shows the keys of an action, and its button
/// (`Rebind`) waits for the next key the player presses, which then becomes the action's key — kept
/// in the preference store and used by the input layer from then on. Escape leaves the keys as they
/// were. Only one row waits at a time.
class KeyBindingRow : public engine::Component {
public:
    /// The input binding: a virtual key ("Jump", "K") or "<Axis>.negative" / "<Axis>.positive".
    std::string action;
    /// Shows the bound keys, or the prompt while waiting.
    engine::Ref<engine::ui::Text> keyText;

    static void describe(engine::Describe<KeyBindingRow>& d);

    void Rebind();
    /// Shows the keys bound now.
    void refresh();
    bool waiting() const { return m_waiting; }

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

private:
    void stopWaiting();

    bool m_waiting = false;
    static inline engine::Ref<KeyBindingRow> s_waiting;
};

}  // namespace game
