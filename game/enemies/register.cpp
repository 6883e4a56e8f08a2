/*
 * Makes the enemy types known to the engine's registry under string names, value types first and
 * components after them.
 */
#include "game/enemies/register.h"

#include "game/enemies/AIController.h"
#include "game/enemies/ActiveEnemyAfterTime.h"
#include "game/enemies/Destroy.h"
#include "game/enemies/DisableGameObject.h"
#include "game/enemies/DriveAnimation.h"
#include "game/enemies/EnemyDetector.h"
#include "game/enemies/EnemyProjectiles.h"
#include "game/enemies/EnemyShipAttack.h"
#include "game/enemies/EnemySpawn.h"
#include "game/enemies/ExplodeAndDestroy.h"
#include "game/enemies/MoveTowards.h"
#include "game/enemies/NPC_Enabler.h"
#include "game/enemies/Spawner.h"
#include "game/enemies/TriggerEventHandler.h"
#include "game/enemies/VehicleType.h"
#include "platform/core/Registry.h"

namespace game {

void registerEnemies() {
    engine::Registry& r = engine::registry();
    // The names and numbers repeat the declaration of `VehicleType` by hand, so a new enumerator
    // has to be added in both places with the same value.
    r.enumeration<VehicleType>("VehicleType", {{"NPC", 0}, {"Car", 1}, {"Tank", 2}, {"Jet", 3}});
    // A plain struct held in `EnemyShipAttack::Attacks`, not a component, hence a record. It and
    // the enumeration are registered ahead of `EnemyShipAttack`, whose fields use both.
    r.record<EnemyProjectiles>("EnemyProjectiles");
    r.component<AIController>("AIController");
    r.component<EnemyShipAttack>("EnemyShipAttack");
    r.component<ExplodeAndDestroy>("ExplodeAndDestroy");
    r.component<EnemyDetector>("EnemyDetector");
    r.component<ActiveEnemyAfterTime>("ActiveEnemyAfterTime");
    r.component<Spawner>("Spawner");
    r.component<EnemySpawn>("EnemySpawn");
    r.component<NPC_Enabler>("NPC_Enabler");
    r.component<TriggerEventHandler>("TriggerEventHandler");
    r.component<Destroy>("Destroy");
    r.component<DisableGameObject>("DisableGameObject");
    r.component<MoveTowards>("MoveTowards");
    r.component<DriveAnimation>("DriveAnimation");
}

}  // namespace game
