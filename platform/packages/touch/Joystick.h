#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/packages/touch/TouchControl.h"

namespace engine::ui {
class RectTransform;
}

namespace engine::touch {

enum class JoystickAxes { Both = 0, OnlyHorizontal, OnlyVertical };

/// An on-screen stick. A finger that goes down on it and drags away from its centre feeds the named
/// virtual axes with -1..1 (full deflection at `movementRange` canvas units); letting go returns them
/// to 0. The optional handle follows the finger within the range.
class Joystick : public TouchControl {
public:
    float movementRange = 100.f;
    JoystickAxes axes = JoystickAxes::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    /// The knob moved with the drag (its anchored position is offset from where it started).
    Ref<ui::RectTransform> handle;

    static void describe(Describe<Joystick>& d);

    /// The current deflection, each axis -1..1.
    Vec2 value() const { return m_value; }

    void onDrag(const ui::PointerEvent& event) override;

protected:
    void onPress(const ui::PointerEvent& event) override;
    void onRelease() override;

private:
    void apply(Vec2 value);

    Vec2 m_value{0.f};
    Vec2 m_handleStart{0.f};
};

}  // namespace engine::touch
