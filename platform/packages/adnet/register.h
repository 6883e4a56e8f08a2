#pragma once

namespace engine::adnet {

/// Registers the simulated ad networks' overlay component.
void registerAdnet();

}  // namespace engine::adnet
