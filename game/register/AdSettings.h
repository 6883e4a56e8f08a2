#pragma once

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

/// Whether `host` names a configuration server as HOST or HOST:PORT (nothing that could change the path).
bool isValidAdConfigHost(std::string_view host);

/// Keeps the configuration server's host in the preference store for this and later runs.
void storeAdConfigHost(engine::World& world, const std::string& host);

}  // namespace game
