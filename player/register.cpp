/*
 * Enters the player types into the engine's registry under fixed names: enumerations with their
 * values, one plain record, and the components.
 */
#include "player/register.h"

#include "platform/core/Registry.h"
#include "player/ARPGcameraC.h"
#include "player/AimAssist.h"
#include "player/FlyControllerC.h"
#include "player/MyAttackScript.h"
#include "player/Projectile.h"
#include "player/ProjectileController.h"
#include "player/RangeAttackController.h"
#include "player/TransformGameObject.h"
#include "player/myProjectile.h"

namespace game {

void registerPlayer() {
    engine::Registry& r = engine::registry();
    // The numbers are written out by hand and must stay equal to the enumerators' values;
    // reordering or inserting an enumerator means changing this list too, or a name would yield
    // the wrong type.
    r.enumeration<ProjectileType>("ProjectileType", {{"Standard", 0}, {"Seeker", 1}, {"ClusterBomb", 2}});
    r.enumeration<DamageType>("DamageType", {{"Direct", 0}, {"Explosion", 1}});
    r.record<myProjectile>("myProjectile");
    r.component<ARPGcameraC>("ARPGcameraC");
    r.component<FlyControllerC>("FlyControllerC");
    r.component<AimAssist>("AimAssist");
    r.component<Projectile>("Projectile");
    r.component<ProjectileController>("ProjectileController");
    r.component<MyAttackScript>("MyAttackScript");
    r.component<RangeAttackController>("RangeAttackController");
    r.component<TransformGameObject>("TransformGameObject");
}

}  // namespace game
