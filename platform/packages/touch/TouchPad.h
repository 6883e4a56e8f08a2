#pragma once

#include <string>

#include "platform/packages/touch/TouchControl.h"

namespace engine::touch {

/// A drag area (the camera look on phones): while a finger drags across it, the named axes receive
/// the finger's movement of this frame in canvas units times `sensitivity`, like a mouse's "Mouse X".
/// Not moving, or lifting the finger, gives 0. Hidden with the other on-screen controls when the
/// player switches them off (`input::Input::touchControlsShown`).
class TouchPad : public TouchControl {
public:
    std::string horizontalAxisName = "Mouse X";
    std::string verticalAxisName;  ///< empty: not fed
    float sensitivity = 0.1f;

    static void describe(Describe<TouchPad>& d);

    void onDrag(const ui::PointerEvent& event) override;

protected:
    void onPress(const ui::PointerEvent& event) override;
    void onRelease() override;

private:
    void feed(Vec2 value);

    Vec2 m_last{0.f};
};

}  // namespace engine::touch
