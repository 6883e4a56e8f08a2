/*
 * Feeds two virtual axes with the distance a finger moved since the last pointer event, not its
 * distance from a fixed centre. m_last carries the previous position between events, and both
 * press and release send zero.
 */
#include "platform/packages/touch/TouchPad.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace engine::touch {

void TouchPad::describe(Describe<TouchPad>& d) {
    describeSelectable(d);
    d.field("horizontalAxisName", &TouchPad::horizontalAxisName)
        .field("verticalAxisName", &TouchPad::verticalAxisName)
        .field("sensitivity", &TouchPad::sensitivity);
}

bool TouchPad::isShown() const {
    const input::Input* in = world().service<input::Input>();
    return !in || in->touchControlsShown();
}

void TouchPad::onCreate() { m_source = "touch/" + object().path(); }

void TouchPad::feed(Vec2 value) {
    input::Input* in = world().service<input::Input>();
    if (!in) return;
    if (!horizontalAxisName.empty()) in->setVirtualAxis(m_source, horizontalAxisName, value.x);
    if (!verticalAxisName.empty()) in->setVirtualAxis(m_source, verticalAxisName, value.y);
}

void TouchPad::onPointerDown(const ui::PointerEvent& event) {
    m_dragging = true;
    // Starts measuring at the touch point, so the first drag doesn't jump from where an earlier
    // one ended.
    m_last = event.position;
    feed(Vec2{0.f});
}

void TouchPad::onDrag(const ui::PointerEvent& event) {
    if (!m_dragging) return;
    Vec2 scale{1.f};
    if (const auto* rt = object().getComponent<ui::RectTransform>()) scale = rt->placement().scale;
    // Dividing by the scale gives canvas units: 20 pixels at scale 2 are 10 units, or 1.0 at
    // sensitivity 0.1.
    feed((event.position - m_last) / scale * sensitivity);
    m_last = event.position;
}

void TouchPad::onPointerUp(const ui::PointerEvent&) {
    m_dragging = false;
    feed(Vec2{0.f});
}

void TouchPad::onDisable() {
    // Zeroes the axes when the pad is disabled mid-drag.
    if (m_dragging) onPointerUp(ui::PointerEvent{});
}

}  // namespace engine::touch
