#pragma once

#include <string>

#include "platform/packages/touch/TouchControl.h"

namespace engine::touch {

/// An on-screen button that holds a named virtual key while a finger is on it. Its press binding
/// can be switched off (a weapon reloading): then it produces nothing, and a key it was holding is
/// released at once; switched on again under a finger that is still down, the key is held again.
class TouchButton : public TouchControl {
public:
    /// The virtual key produced ("K", "H", "L", "Jump" ...).
    std::string key = "Fire1";

    static void describe(Describe<TouchButton>& d);

    bool pressBindingEnabled() const { return m_pressBinding; }
    void setPressBindingEnabled(bool enabled);
    /// True while the button holds its key.
    bool isProducingKey() const { return m_producing; }

protected:
    // A finger on the button (`isHeld`) holds the key only while the binding lets it through.
    void onPress(const ui::PointerEvent& event) override;
    void onRelease() override;

private:
    void refresh();

    std::string m_sentKey;  // the key last held, so a renamed key is still released
    bool m_pressBinding = true;
    bool m_producing = false;
};

}  // namespace engine::touch
