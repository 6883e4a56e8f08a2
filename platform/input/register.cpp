/*
 * Enters this folder's component types in the shared registry, each under its class name as text.
 */
#include "platform/input/register.h"

#include "platform/core/Registry.h"
#include "platform/input/AxisMover.h"
#include "platform/input/VirtualInput.h"

namespace engine::input {

void registerInput() {
    registry().component<AxisMover>("AxisMover");
    registry().component<VirtualInput>("VirtualInput");
}

}  // namespace engine::input
