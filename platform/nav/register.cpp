/*
 * Binds each navigation component type to the string name that the type registry stores for it.
 */
#include "platform/nav/register.h"

#include "platform/core/Registry.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavRoute.h"

namespace engine::nav {

void registerNav() {
    registry().component<NavAgent>("NavAgent");
    registry().component<NavRoute>("NavRoute");
}

}  // namespace engine::nav
