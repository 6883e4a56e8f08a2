#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the preference store. Other code uses these names rather than retyping the
// texts: the texts are what sits in players' stores, so they never change and are case-sensitive.
namespace game::keys {

// ---- fixed keys (all ints; a read of an absent key answers the default shown) ----

/// int, 0: coin total; kept through GlobalValue::TotalCoins only, nothing spends it.
inline constexpr std::string_view kCoins = "coins";
/// int, 0: index of the chosen player; read at level start and only logged.
inline constexpr std::string_view kPlayerIndex = "PlayerIndex";
/// int, 0: weapon index; kept through GlobalValue::WeaponId only.
inline constexpr std::string_view kWeaponIndex = "WeaponIndex";
/// int, 1: 1-based number of the level to play; written by the level button, read when a level starts.
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
/// int, 0: kick attack value; kept through GlobalValue::KickAtk only.
inline constexpr std::string_view kKickAtk = "KickAtk";
/// int, 0: projectile attack value; kept through GlobalValue::ShootAtk only.
inline constexpr std::string_view kProjectileAtk = "ProjectileAtk";
/// int, 0: the player's cash: paid in after a level and by the double-coins reward, spent in the shop.
inline constexpr std::string_view kScore = "Score";
/// int, 0: index of the character skin bought or chosen in the shop, applied to every form.
inline constexpr std::string_view kSetTexture = "setTexture";
/// int, 0: 1-based number of the level whose completion is recorded next (set with CurrentLevel).
inline constexpr std::string_view kComplete = "Complete";

// A shop character's ownership flag (int, 0; 1 = owned) is stored under the name of its scene object,
// so it has no constant here.

// ---- indexed keys: a prefix followed by the decimal index, built with indexedKey ----

/// text, empty: last known ad network identifier i, from the ad configuration.
inline constexpr std::string_view kIdPrefix = "ID_";
/// text, empty: store link i of the cross-promotion.
inline constexpr std::string_view kStoreLinkPrefix = "storeLink";
/// text, empty: image link i of the cross-promotion.
inline constexpr std::string_view kImgLinkPrefix = "imgLink";
/// text, empty: file name of the saved cross-promotion image i.
inline constexpr std::string_view kImageNamePrefix = "ImageName_";
/// int, 0: 1 once cross-promotion i has been opened.
inline constexpr std::string_view kImageClickPrefix = "Imageclick_";

/// `prefix` followed by `index` in decimal without leading zeros: indexedKey(kIdPrefix, 11) is "ID_11".
std::string indexedKey(std::string_view prefix, int index);

}  // namespace game::keys
