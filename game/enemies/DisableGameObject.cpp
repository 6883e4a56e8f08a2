/*
 * Arms a delayed call by name on each enabling; the name is the one `describe` registers for the
 * method that deactivates the object.
 */
#include "game/enemies/DisableGameObject.h"

#include "platform/core/SceneObject.h"

namespace game {

void DisableGameObject::describe(engine::Describe<DisableGameObject>& d) {
    d.field("wait", &DisableGameObject::wait).method("DisableAfterTime", &DisableGameObject::DisableAfterTime);
}

void DisableGameObject::onEnable() { invoke("DisableAfterTime", wait); }

void DisableGameObject::DisableAfterTime() { object().setActive(false); }

}  // namespace game
