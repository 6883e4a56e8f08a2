/*
 * Enters a record type and two component types in the registry, each under the text name beside
 * it.
 */
#include "platform/core/register.h"

#include "platform/core/Curve.h"
#include "platform/core/Registry.h"
#include "platform/core/RemoveAfter.h"
#include "platform/core/SceneSwitcher.h"

namespace engine {

void registerCore() {
    registry().record<Curve>("Curve");
    registry().component<SceneSwitcher>("SceneSwitcher");
    registry().component<RemoveAfter>("RemoveAfter");
}

}  // namespace engine
