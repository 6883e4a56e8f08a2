#include "platform/input/register.h"

#include "platform/core/Registry.h"
#include "platform/input/AxisMover.h"

namespace engine::input {

void registerInput() { registry().component<AxisMover>("AxisMover"); }

}  // namespace engine::input
