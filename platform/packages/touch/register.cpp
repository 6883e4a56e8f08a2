/*
 * Enters the touch components and the joystick's axis enumeration in the shared registry under
 * fixed string names, each enumeration entry being paired with its integer value.
 */
#include "platform/packages/touch/register.h"

#include "platform/core/Registry.h"
#include "platform/packages/touch/Joystick.h"
#include "platform/packages/touch/KeyTrigger.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/packages/touch/TouchPad.h"

namespace engine::touch {

void registerTouch() {
    Registry& r = registry();
    r.component<KeyTrigger>("KeyTrigger");
    r.enumeration<JoystickAxes>("JoystickAxes", {{"Both", 0}, {"OnlyHorizontal", 1}, {"OnlyVertical", 2}});
    r.component<Joystick>("Joystick");
    r.component<TouchButton>("TouchButton");
    r.component<TouchPad>("TouchPad");
}

}  // namespace engine::touch
