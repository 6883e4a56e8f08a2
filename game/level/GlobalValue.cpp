/*
 * Keeps the player's basic saved values by passing each property's key to one shared read or
 * write. Both look the store up afresh on every call, so a change of world or override takes
 * effect at once. With no store available, a read answers its default and a write is dropped, each
 * with a log line.
 */
#include "game/level/GlobalValue.h"

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"

namespace game {
namespace {

// Not owned; while set, it wins even over a running world's store.
engine::Prefs* g_storeOverride = nullptr;

// The world is tested before engine::prefs() is called, so null means neither source exists.
engine::Prefs* currentStore() {
    if (g_storeOverride) return g_storeOverride;
    if (engine::World::current()) return &engine::prefs();
    return nullptr;
}

}  // namespace

void GlobalValue::useStore(engine::Prefs* store) { g_storeOverride = store; }

int GlobalValue::read(std::string_view key, int defaultValue) {
    if (engine::Prefs* store = currentStore()) return store->getInt(key, defaultValue);
    engine::logf("GlobalValue: \"{}\" was read with no world running; answering {}. Create the World first", key,
                 defaultValue);
    return defaultValue;
}

void GlobalValue::write(std::string_view key, int value) {
    if (engine::Prefs* store = currentStore()) {
        store->setInt(key, value);
        return;
    }
    // The value is not queued for a later world.
    engine::logf("GlobalValue: \"{}\" was not saved: no world is running. Create the World first", key);
}

int GlobalValue::TotalCoins() { return read(Coins, 0); }
void GlobalValue::TotalCoins(int value) { write(Coins, value); }
int GlobalValue::PlayerId() { return read(PlayerIndex, 0); }
void GlobalValue::PlayerId(int value) { write(PlayerIndex, value); }
// The one default other than 0, because levels count from 1.
int GlobalValue::CurrentLevel() { return read(LevelNo, 1); }
void GlobalValue::CurrentLevel(int value) { write(LevelNo, value); }
int GlobalValue::WeaponId() { return read(WeaponIndex, 0); }
void GlobalValue::WeaponId(int value) { write(WeaponIndex, value); }
int GlobalValue::KickAtk() { return read(SuperKick, 0); }
void GlobalValue::KickAtk(int value) { write(SuperKick, value); }
int GlobalValue::ShootAtk() { return read(Projectile, 0); }
void GlobalValue::ShootAtk(int value) { write(Projectile, value); }

}  // namespace game
