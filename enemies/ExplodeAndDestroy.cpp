#include "enemies/ExplodeAndDestroy.h"

#include "enemies/EnemyShipAttack.h"
#include "level/LevelEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/packages/patrol/Patrol.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {
constexpr float kBlastRadius = 20.f;
}

void ExplodeAndDestroy::describe(engine::Describe<ExplodeAndDestroy>& d) {
    d.field("ExplossionEffect", &ExplodeAndDestroy::ExplossionEffect)
        .field("Force", &ExplodeAndDestroy::Force)
        .field("DestroyTime", &ExplodeAndDestroy::DestroyTime)
        .field("DestroyedMat", &ExplodeAndDestroy::DestroyedMat)
        .method("ExplodeVehicle", &ExplodeAndDestroy::ExplodeVehicle)
        .method("provideForce", &ExplodeAndDestroy::provideForce);
}

void ExplodeAndDestroy::onCreate() { RB = object().getComponent<engine::physics::Rigidbody>(); }

void ExplodeAndDestroy::ExplodeVehicle() {
    if (auto* patrol = object().getComponent<engine::patrol::Patrol>()) {
        patrol->interrupted = true;
        patrol->setEnabled(false);
    }
    const auto* shipAttack = object().getComponent<EnemyShipAttack>();
    if (ExplossionEffect) {
        ExplossionEffect->setActive(true);
        // Bystanders and enemy cars are thrown; tanks, jets and fighting NPC vehicles stay put.
        if (!shipAttack || shipAttack->Vehicle == VehicleType::Car) provideForce();
    }
    if (DestroyedMat) {
        if (auto* own = object().getComponent<engine::render::MeshRenderer>()) own->setMaterial(DestroyedMat);
        m_renderers.clear();
        object().getComponentsInChildren(m_renderers);
        for (engine::render::MeshRenderer* r : m_renderers) r->setMaterial(DestroyedMat);
    }
    // Destroying a bystander pays a bonus of 50 to 99 into the level's cash.
    if (!shipAttack) LevelEvents::bonusEarned.raise(world().random().range(50, 100));
    world().remove(object(), DestroyTime);
}

void ExplodeAndDestroy::provideForce() {
    const engine::Vec3 centre = ExplossionEffect ? ExplossionEffect->transform().position() : transform().position();
    auto throwBody = [&](engine::physics::Rigidbody& body) {
        // A thrown body is no longer held on the navigation mesh by its agent.
        if (auto* agent = body.object().getComponent<engine::nav::NavAgent>()) agent->setEnabled(false);
        body.isKinematic = false;
        body.addExplosionForce(Force, centre, kBlastRadius);
    };
    if (RB) throwBody(*RB);
    // The object's own body is among these as well, so it is pushed a second time.
    m_bodies.clear();
    object().getComponentsInChildren(m_bodies);
    for (engine::physics::Rigidbody* body : m_bodies) throwBody(*body);
}

}  // namespace game
