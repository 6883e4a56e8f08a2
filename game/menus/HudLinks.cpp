/*
 * Registers the events and methods under the names by which scene data can refer to them; the
 * forwarding itself is inline in the class.
 */
#include "game/menus/HudLinks.h"

namespace game {

void HudLinks::describe(engine::Describe<HudLinks>& d) {
    d.field("onSwitchForm", &HudLinks::onSwitchForm)
        .field("onRobotWeapon", &HudLinks::onRobotWeapon)
        .field("onCarWeapon", &HudLinks::onCarWeapon)
        .method("SwitchForm", &HudLinks::SwitchForm)
        .method("RobotWeapon", &HudLinks::RobotWeapon)
        .method("CarWeapon", &HudLinks::CarWeapon);
}

}  // namespace game
