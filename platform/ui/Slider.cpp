/*
 * Keeps a value within its limits and maps it both ways, from pointer to value and from value to
 * the anchors of the fill and handle. Press and drag share one path, setFromPointer() to
 * setNormalizedValue() to setValue(), and so the same clamping and change event. setValue() does
 * not move the visuals; they catch up when syncVisuals() runs.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void Slider::describe(Describe<Slider>& d) {
    describeSelectable(d);
    d.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("value", &Slider::m_value)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("setValue", &Slider::setValue);
}

float Slider::clampValue(float value) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN is replaced first because std::clamp would let it through.
    if (std::isnan(value)) value = lo;
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) value = std::round(value);
    return value;
}

void Slider::setValue(float value) {
    const float v = clampValue(value);
    // Compared after clamping and rounding, so with whole numbers a drag from 3 to 3.2 fires no
    // event.
    if (v == m_value) return;
    m_value = v;
    onValueChanged.invoke(Arg{m_value});
}

void Slider::setValueWithoutNotify(float value) { m_value = clampValue(value); }

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Swapped ones work: from 10 down to 0, a value of 2.5
    // gives 0.75.
    if (maxValue == minValue) return 0.f;
    return std::clamp((m_value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float normalized) {
    setValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.f, 1.f));
}

// The described value is written straight to the field, so it is clamped here, without an event.
void Slider::onCreate() { m_value = clampValue(m_value); }

void Slider::syncVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        // Both anchors are reset first, so nothing remains from an earlier direction. At 0.25,
        // right to left, the fill spans 0.75 to 1.
        fill->anchorMin = Vec2{0.f, 0.f};
        fill->anchorMax = Vec2{1.f, 1.f};
        if (reversed) fill->anchorMin[axis] = 1.f - n;
        else fill->anchorMax[axis] = n;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1.f - n : n;
        // Equal anchors keep the handle's size fixed along the axis; its anchors on the other axis
        // are left alone.
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::setFromPointer(Vec2 screenPoint) {
    // The track is the parent of the handle (or of the fill), as slider prefabs nest them in an area
    // inset from the slider's edges; without either the slider's own rectangle is the track.
    const RectTransform* track = nullptr;
    // The handle's parent is tried first, and the fill's only if that yields no RectTransform.
    for (const Ref<RectTransform>* part : {&handleRect, &fillRect}) {
        if (!*part) continue;
        if (Transform* parent = (*part)->object().transform().parent()) {
            track = parent->object().getComponent<RectTransform>();
            if (track) break;
        }
    }
    if (!track) track = object().getComponent<RectTransform>();
    if (!track) return;
    const Rect r = track->rect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = horizontal ? r.width() : r.height();
    // A collapsed track has no usable position, so the value is kept.
    if (length <= 0.f) return;
    float n = horizontal ? (screenPoint.x - r.min.x) / length : (screenPoint.y - r.min.y) / length;
    // Mirrors syncVisuals(), so the handle lands under the pointer. Points beyond the track are
    // clamped in setNormalizedValue().
    if (reversed) n = 1.f - n;
    setNormalizedValue(n);
}

void Slider::onPointerDown(const PointerEvent& event) { setFromPointer(event.position); }
void Slider::onDrag(const PointerEvent& event) { setFromPointer(event.position); }

}  // namespace engine::ui
