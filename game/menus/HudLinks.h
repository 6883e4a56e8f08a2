#pragma once

#include "platform/core/BoundEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// The HUD template's way out to the scene it is placed in. A template can only refer to its own
/// objects, so its buttons call these methods on the HUD root, and the scene's instance of the HUD
/// binds the events to the player forms and the transformation rig. Each method passes its form or
/// slot index on to the bound calls.
class HudLinks : public engine::Component {
public:
    engine::BoundEvent onSwitchForm;   ///< a switch button: the form index to change to
    engine::BoundEvent onRobotWeapon;  ///< a robot weapon key: the attack slot
    engine::BoundEvent onCarWeapon;    ///< a car weapon key: the attack slot

    static void describe(engine::Describe<HudLinks>& d);

    void SwitchForm(int form) { onSwitchForm.invoke(form); }
    void RobotWeapon(int slot) { onRobotWeapon.invoke(slot); }
    void CarWeapon(int slot) { onCarWeapon.invoke(slot); }
};

}  // namespace game
