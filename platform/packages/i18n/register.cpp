/*
 * Puts the Localize component type into the shared registry under its name.
 */
#include "platform/packages/i18n/register.h"

#include "platform/core/Registry.h"
#include "platform/packages/i18n/Localize.h"

namespace engine::i18n {

void registerI18n() { registry().component<Localize>("Localize"); }

}  // namespace engine::i18n
