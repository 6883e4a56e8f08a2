/*
 * Copies a Player's values into a record and converts that record to and from the profile file's
 * bytes. Both directions name the members by the same strings, and stamina is stored as a single
 * while the rest are 32-bit integers.
 */
#include "game/progression/PlayerData.h"

#include "game/progression/Player.h"
#include "game/progression/SaveFiles.h"
#include "platform/data/NrbfDocument.h"
#include "platform/data/NrbfWriter.h"

namespace game {

PlayerData::PlayerData(const Player& player)
    : level(player.level), health(player.health), xp(player.xp), stamina(player.stamina) {}

std::string PlayerData::serialize() const {
    return engine::nrbf::Writer(std::string(kSaveLibraryName), "PlayerData")
        .int32("level", level)
        .int32("health", health)
        .int32("xp", xp)
        .single("stamina", stamina)
        .bytes();
}

std::optional<PlayerData> PlayerData::deserialize(std::string_view bytes) {
    const auto doc = engine::nrbf::Document::parse(bytes);
    const engine::nrbf::Object* o = doc.rootOfClass("PlayerData");
    if (!o) return std::nullopt;
    auto l = doc.int32Member(*o, "level");
    auto h = doc.int32Member(*o, "health");
    auto x = doc.int32Member(*o, "xp");
    auto s = doc.singleMember(*o, "stamina");
    // One absent member rejects the whole profile, so no half-filled record reaches the caller; a
    // stored 0 counts as present.
    if (!l || !h || !x || !s) return std::nullopt;
    PlayerData d;
    d.level = *l;
    d.health = *h;
    d.xp = *x;
    d.stamina = *s;
    return d;
}

}  // namespace game
