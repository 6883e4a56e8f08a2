#pragma once

namespace engine {

/// Registers the engine's own general-purpose components.
void registerCore();

}  // namespace engine
