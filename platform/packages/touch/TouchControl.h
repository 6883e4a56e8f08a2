#pragma once

#include <string>

#include "platform/ui/Selectable.h"

namespace engine::input {
class Input;
}

namespace engine::touch {

/// What every on-screen control shares: it feeds the input service as its own source
/// ("touch/<object path>"), so two controls bound to one axis or key add up instead of overwriting
/// each other; it hides with the other controls when the player switches them off
/// (`input::Input::touchControlsShown`); and it lets go of what it holds when the finger lifts or
/// the control is switched off under the finger, so nothing stays held with no finger on it.
class TouchControl : public ui::Selectable {
public:
    /// True while a finger is on the control.
    bool isHeld() const { return m_held; }

    bool isShown() const override;
    void onCreate() override;
    void onDisable() override;
    void onPointerDown(const ui::PointerEvent& event) final;
    void onPointerUp(const ui::PointerEvent& event) final;

protected:
    /// The world's input service; null in a world that has none.
    input::Input* input() const;
    const std::string& source() const { return m_source; }

    /// A finger went down on the control (also a second finger while one is already on it).
    virtual void onPress(const ui::PointerEvent& event) = 0;
    /// The last finger lifted, or the control was switched off under it.
    virtual void onRelease() = 0;

private:
    std::string m_source;
    bool m_held = false;
};

}  // namespace engine::touch
