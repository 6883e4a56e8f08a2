/*
 * Turns a finger's drag into virtual axis values. A press stores the starting point, so the first
 * drag is measured from there; each later drag is measured from the one before, and release feeds
 * zero.
 */
#include "platform/packages/touch/TouchPad.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace engine::touch {

void TouchPad::describe(Describe<TouchPad>& d) {
    describeSelectable(d);
    d.field("horizontalAxisName", &TouchPad::horizontalAxisName)
        .field("verticalAxisName", &TouchPad::verticalAxisName)
        .field("sensitivity", &TouchPad::sensitivity);
}

void TouchPad::feed(Vec2 value) {
    input::Input* in = input();
    if (!in) return;
    if (!horizontalAxisName.empty()) in->setVirtualAxis(source(), horizontalAxisName, value.x);
    if (!verticalAxisName.empty()) in->setVirtualAxis(source(), verticalAxisName, value.y);
}

void TouchPad::onPress(const ui::PointerEvent& event) {
    m_last = event.position;
    feed(Vec2{0.f});
}

void TouchPad::onDrag(const ui::PointerEvent& event) {
    if (!isHeld()) return;
    Vec2 scale{1.f};
    if (const auto* rt = object().getComponent<ui::RectTransform>()) scale = rt->placement().scale;
    // Dividing by the placement scale gives canvas units: a move of 30 at scale 3 with sensitivity
    // 0.1 feeds 1.
    feed((event.position - m_last) / scale * sensitivity);
    m_last = event.position;
}

void TouchPad::onRelease() { feed(Vec2{0.f}); }

}  // namespace engine::touch
