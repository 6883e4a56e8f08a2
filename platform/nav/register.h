#pragma once

namespace engine::nav {

/// Registers the navigation components (NavAgent, NavRoute) with the type registry.
void registerNav();

}  // namespace engine::nav
