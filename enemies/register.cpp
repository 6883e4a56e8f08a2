/*
 * Adds the enumeration, record and component types of the enemy code to the engine's shared
 * registry in one call, each under a text name. The names are string literals, so renaming a class
 * here leaves its registered name as it was, and data that uses the text name keeps matching.
 */
#include "enemies/register.h"

#include "enemies/AIController.h"
#include "enemies/ActiveEnemyAfterTime.h"
#include "enemies/Destroy.h"
#include "enemies/DisableGameObject.h"
#include "enemies/DriveAnimation.h"
#include "enemies/EnemyDetector.h"
#include "enemies/EnemyProjectiles.h"
#include "enemies/EnemyShipAttack.h"
#include "enemies/EnemySpawn.h"
#include "enemies/ExplodeAndDestroy.h"
#include "enemies/MoveTowards.h"
#include "enemies/NPC_Enabler.h"
#include "enemies/Spawner.h"
#include "enemies/TriggerEventHandler.h"
#include "enemies/VehicleType.h"
#include "platform/core/Registry.h"

namespace game {

void registerEnemies() {
    engine::Registry& r = engine::registry();
    // The numbers are written out by hand, so a change to the enumerators of VehicleType needs the
    // same change in this list.
    r.enumeration<VehicleType>("VehicleType", {{"NPC", 0}, {"Car", 1}, {"Tank", 2}, {"Jet", 3}});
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
