/*
 * Turns trigger reports into an on and off switch for one enemy. Entry and stay reports share
 * `inside`, the exit report does the reverse, and both act through `HideNPC`. The AI's enabled
 * state is the only memory of the switch, so repeated reports of the same state change nothing.
 */
#include "game/enemies/NPC_Enabler.h"

#include "game/enemies/AIController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Drawable.h"

namespace game {

void NPC_Enabler::describe(engine::Describe<NPC_Enabler>& d) {
    d.field("AI", &NPC_Enabler::AI)
        .field("HideRadius", &NPC_Enabler::HideRadius)
        .method("HideNPC", &NPC_Enabler::HideNPC);
}

void NPC_Enabler::onCreate() {
    myCollider = object().getComponent<engine::physics::SphereCollider>();
    if (!myCollider) {
        engine::logf("NPC_Enabler '{}' has no SphereCollider on its object; it switches nothing", object().path());
        return;
    }
    // `HideRadius` replaces the radius the collider came with.
    myCollider->radius = HideRadius;
}

void NPC_Enabler::inside(engine::physics::Collider& other) {
    if (!other.root().compareTag("Player")) {
        auto* physics = world().service<engine::physics::PhysicsWorld>();
        if (physics && myCollider) physics->ignoreCollision(*myCollider, other);
        return;
    }
    // Because stay reports arrive here too, an AI disabled while the player is already inside is
    // switched on again.
    if (AI && !AI->enabled()) HideNPC(true);
}

void NPC_Enabler::onTriggerEnter(engine::physics::Collider& other) { inside(other); }

void NPC_Enabler::onTriggerStay(engine::physics::Collider& other) { inside(other); }

void NPC_Enabler::onTriggerExit(engine::physics::Collider& other) {
    if (!other.root().compareTag("Player")) {
        auto* physics = world().service<engine::physics::PhysicsWorld>();
        auto* first = object().getComponent<engine::physics::Collider>();
        if (physics && first) physics->ignoreCollision(*first, other);
        return;
    }
    if (AI && AI->enabled()) HideNPC(false);
}

void NPC_Enabler::HideNPC(bool hide) {
    if (!AI) return;
    AI->setEnabled(hide);
    // The list is collected anew on each call, so no drawable from an earlier switch is reused.
    m_drawn.clear();
    AI->object().getComponentsInChildren(m_drawn);
    for (engine::render::Drawable* d : m_drawn) d->setEnabled(hide);
}

}  // namespace game
