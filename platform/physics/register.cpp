/*
 * Enters the physics enumerations and component types in the registry under their text names, then
 * registers the model asset.
 */
#include "platform/physics/register.h"

#include "platform/core/Registry.h"
#include "platform/data/Model.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerRelay.h"

namespace engine::physics {

void registerPhysics() {
    Registry& r = registry();
    // ForceMode sets no explicit values, so these numbers follow its declaration order. An
    // enumerator inserted in the middle shifts those after it, and this table must be changed with
    // it.
    r.enumeration<ForceMode>("ForceMode", {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}});
    r.enumeration<CapsuleCollider::Direction>("CapsuleDirection", {{"X", 0}, {"Y", 1}, {"Z", 2}});
    r.component<BoxCollider>("BoxCollider");
    r.component<SphereCollider>("SphereCollider");
    r.component<CapsuleCollider>("CapsuleCollider");
    r.component<MeshCollider>("MeshCollider");
    r.component<Rigidbody>("Rigidbody");
    r.component<CharacterMover>("CharacterMover");
    r.component<TriggerRelay>("TriggerRelay");
    registerModelAsset();
}

}  // namespace engine::physics
