#pragma once

#include <string_view>

#include "game/level/PrefKeys.h"

namespace engine {
class Prefs;
}

namespace game {

/// The player's basic persistent values as class-wide int properties over the preference store.
/// There is no instance state: every getter reads the store and every setter writes it at once.
class GlobalValue {
public:
    // The keys the properties use. Four of them are stored under texts that differ from the field name.
    static constexpr std::string_view Coins = keys::kCoins;
    static constexpr std::string_view PlayerIndex = keys::kPlayerIndex;
    static constexpr std::string_view WeaponIndex = keys::kWeaponIndex;
    static constexpr std::string_view LevelNo = keys::kCurrentLevel;
    static constexpr std::string_view SuperKick = keys::kKickAtk;
    static constexpr std::string_view Projectile = keys::kProjectileAtk;

    static int TotalCoins();
    static void TotalCoins(int value);
    static int PlayerId();
    static void PlayerId(int value);
    /// 1-based; an empty store answers level 1.
    static int CurrentLevel();
    static void CurrentLevel(int value);
    static int WeaponId();
    static void WeaponId(int value);
    static int KickAtk();
    static void KickAtk(int value);
    static int ShootAtk();
    static void ShootAtk(int value);

    /// Makes the properties use `store` instead of the current world's (tests without a world); null goes
    /// back to the world's. The store must outlive its use here.
    static void useStore(engine::Prefs* store);

private:
    static int read(std::string_view key, int defaultValue);
    static void write(std::string_view key, int value);
};

}  // namespace game
