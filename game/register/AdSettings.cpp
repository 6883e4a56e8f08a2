/*
 * Passes the host check and the host's storage on to the rule and the preference key that the ad
 * reader defines. The host is stored as given; checking it is a separate call.
 */
#include "game/register/AdSettings.h"

#include "game/ads/Reader.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"

namespace game {

bool isValidAdConfigHost(std::string_view host) { return Reader::isValidHost(host); }

void storeAdConfigHost(engine::World& world, const std::string& host) {
    world.prefs().setString(Reader::kHostKey, host);
}

}  // namespace game
