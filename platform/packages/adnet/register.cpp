/*
 * Makes the AdOverlay component known to the registry under the name "AdOverlay".
 */
#include "platform/packages/adnet/register.h"

#include "platform/core/Registry.h"
#include "platform/packages/adnet/AdOverlay.h"

namespace engine::adnet {

void registerAdnet() { registry().component<AdOverlay>("AdOverlay"); }

}  // namespace engine::adnet
