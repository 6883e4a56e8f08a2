#pragma once

#include "platform/core/BoundEvent.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

/// A value between `minValue` and `maxValue`, dragged with a pointer. Every change of the value
/// invokes `onValueChanged` with the new value as the argument of calls bound without one of their own.
/// The fill rectangle is stretched and the handle moved to show the value (their anchors are set).
class Slider : public Selectable {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    BoundEvent onValueChanged;

    static void describe(Describe<Slider>& d);

    float value() const { return m_value; }
    /// Clamps into the range (and rounds with `wholeNumbers`); invokes `onValueChanged` when that
    /// changes the value.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    /// The value as 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float normalized);

    /// Sets the fill and handle anchors from the value; the UI calls it before each layout.
    void syncVisuals();

    void onCreate() override;
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    float clampValue(float value) const;
    void setFromPointer(Vec2 screenPoint);

    float m_value = 0.f;
};

}  // namespace engine::ui
