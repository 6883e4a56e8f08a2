#pragma once

#include <string>

#include "platform/ui/Selectable.h"

namespace engine::touch {

/// An on-screen button that holds a named virtual key while a finger is on it. Its press binding
/// can be switched off (a weapon reloading): then it produces nothing, and a key it was holding is
/// released at once; switched on again under a finger that is still down, the key is held again.
class TouchButton : public ui::Selectable {
public:
    /// The virtual key produced ("K", "H", "L", "Jump" ...).
    std::string key = "Fire1";

    static void describe(Describe<TouchButton>& d);

    bool pressBindingEnabled() const { return m_pressBinding; }
    void setPressBindingEnabled(bool enabled);
    /// True while a finger is on the button (whether or not the binding lets it through).
    bool isHeld() const { return m_held; }
    /// True while the button holds its key.
    bool isProducingKey() const { return m_producing; }

    /// Hidden with every other on-screen control when the player switches them off
    /// (`input::Input::touchControlsShown`).
    bool isShown() const override;
    void onCreate() override;
    void onDisable() override;
    void onPointerDown(const ui::PointerEvent& event) override;
    void onPointerUp(const ui::PointerEvent& event) override;

private:
    void refresh();

    std::string m_source;
    std::string m_sentKey;  // the key last held, so a renamed key is still released
    bool m_pressBinding = true;
    bool m_held = false;
    bool m_producing = false;
};

}  // namespace engine::touch
