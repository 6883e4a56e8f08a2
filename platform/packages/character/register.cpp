/*
 * Registers the package's four components under the names of their classes. Health comes before
 * CharacterController, which names it as its base in its own describe.
 */
#include "platform/packages/character/register.h"

#include "platform/core/Registry.h"
#include "platform/packages/character/CharacterController.h"
#include "platform/packages/character/Damage.h"
#include "platform/packages/character/FollowCamera.h"
#include "platform/packages/character/Health.h"

namespace engine::character {

void registerCharacter() {
    Registry& r = registry();
    r.component<Health>("Health");
    r.component<CharacterController>("CharacterController");
    r.component<Damage>("Damage");
    r.component<FollowCamera>("FollowCamera");
}

}  // namespace engine::character
