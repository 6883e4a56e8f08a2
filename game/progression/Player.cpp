/*
 * Shows a profile's four values as texts and saves or loads them on request. Changes only touch
 * the fields; onUpdate compares these with m_shown, the values last seen, and rewrites the texts
 * that differ, so a loaded profile appears without a call to refresh it.
 */
#include "game/progression/Player.h"

#include <fmt/format.h>

#include "game/progression/PlayerData.h"
#include "game/progression/SaveSystem.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

void Player::describe(engine::Describe<Player>& d) {
    d.field("txtLevel", &Player::txtLevel)
        .field("txtHealth", &Player::txtHealth)
        .field("txtStamina", &Player::txtStamina)
        .field("txtXp", &Player::txtXp)
        .field("level", &Player::level)
        .field("health", &Player::health)
        .field("xp", &Player::xp)
        .field("stamina", &Player::stamina)
        .method("SavePlayer", &Player::SavePlayer)
        .method("LoadPalyer", &Player::LoadPalyer)
        .method("ChangeLevel", &Player::ChangeLevel)
        .method("ChangeHealth", &Player::ChangeHealth)
        .method("ChangeXp", &Player::ChangeXp)
        .method("Changestamina", &Player::Changestamina);
}

void Player::SavePlayer() {
    // A failed write has already been logged by the save system and left the old file whole; a
    // button has nobody to hand the failure to.
    SaveSystem::SavePlayer(*this);
}

void Player::LoadPalyer() {
    const std::optional<PlayerData> data = SaveSystem::LoadPlayer();
    if (!data) return;
    level = data->level;
    health = data->health;
    xp = data->xp;
    stamina = data->stamina;
}

void Player::onUpdate() {
    // Until the first pass has run, m_shown holds zeros that were never displayed; without this a
    // health of 0 would match and its text would stay unwritten.
    const bool all = !m_shown.valid;
    if (txtHealth && (all || m_shown.health != health)) txtHealth->setText(fmt::format("{}", health));
    if (txtLevel && (all || m_shown.level != level)) txtLevel->setText(fmt::format("{}", level));
    if (txtStamina && (all || m_shown.stamina != stamina)) txtStamina->setText(fmt::format("{}", stamina));
    if (txtXp && (all || m_shown.xp != xp)) txtXp->setText(fmt::format("{}", xp));
    // Recorded even for a text that is not set, so one assigned later waits for the next change of
    // its value.
    m_shown = {level, health, xp, stamina, true};
}

}  // namespace game
