/*
 * Converts a pointer position into a deflection and feeds it to the input service. A press is
 * handled as a first drag, onDrag() scales and limits the offset from the control's centre, and
 * apply() publishes the result to the axes and the handle. Release sends a zero deflection down
 * the same path.
 */
#include "platform/packages/touch/Joystick.h"

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace engine::touch {

void Joystick::describe(Describe<Joystick>& d) {
    describeSelectable(d);
    d.field("movementRange", &Joystick::movementRange)
        .field("axes", &Joystick::axes)
        .field("horizontalAxisName", &Joystick::horizontalAxisName)
        .field("verticalAxisName", &Joystick::verticalAxisName)
        .field("handle", &Joystick::handle);
}

void Joystick::apply(Vec2 value) {
    // Zeroing the unused component also keeps value() and the handle on the remaining axis.
    if (axes == JoystickAxes::OnlyHorizontal) value.y = 0.f;
    if (axes == JoystickAxes::OnlyVertical) value.x = 0.f;
    m_value = value;
    if (input::Input* in = input()) {
        if (axes != JoystickAxes::OnlyVertical) in->setVirtualAxis(source(), horizontalAxisName, value.x);
        if (axes != JoystickAxes::OnlyHorizontal) in->setVirtualAxis(source(), verticalAxisName, value.y);
    }
    if (ui::RectTransform* h = handle.get()) h->anchoredPosition = m_handleStart + value * movementRange;
}

void Joystick::onPress(const ui::PointerEvent& event) {
    if (ui::RectTransform* h = handle.get()) m_handleStart = h->anchoredPosition;
    onDrag(event);
}

void Joystick::onDrag(const ui::PointerEvent& event) {
    // The range check also protects the division by movementRange below.
    if (!isHeld() || movementRange <= 0.f) return;
    const ui::RectTransform* rt = object().getComponent<ui::RectTransform>();
    if (!rt) return;
    const ui::Placement p = rt->placement();
    // The drag is measured in canvas units, so the stick feels the same on every screen size.
    const Vec2 centre = p.toScreen(p.local.center());
    Vec2 delta = (event.position - centre) / p.scale;
    const float length = glm::length(delta);
    // With range 100, a canvas offset of (300, 400) has length 500 and is scaled by 0.2 to (60,
    // 80), giving a deflection of (0.6, 0.8); direction is kept.
    if (length > movementRange) delta *= movementRange / length;
    apply(delta / movementRange);
}

void Joystick::onRelease() { apply(Vec2{0.f}); }

}  // namespace engine::touch
