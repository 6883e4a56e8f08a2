/*
 * Turns contacts of a sphere trigger into calls on the enemy it serves. The sphere is sized once
 * at creation; after that, colliders are judged by the tag of their root object, so a part of the
 * player counts as the player. Player contacts go to AI and ESA, others are handed to the physics
 * service to be ignored.
 */
#include "enemies/EnemyDetector.h"

#include "enemies/AIController.h"
#include "enemies/EnemyShipAttack.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace game {

void EnemyDetector::describe(engine::Describe<EnemyDetector>& d) {
    d.field("AI", &EnemyDetector::AI).field("ESA", &EnemyDetector::ESA);
}

// The radius is set at creation rather than at the first frame, so the sphere already has it at the
// first physics step.
void EnemyDetector::onCreate() {
    myCollider = object().getComponent<engine::physics::SphereCollider>();
    if (!myCollider) {
        engine::logf("EnemyDetector '{}' has no SphereCollider on its object; it detects nothing", object().path());
        // Leaves before the radius writes below, which need the sphere; myCollider stays null, and
        // onTriggerEnter checks for that.
        return;
    }
    if (AI) myCollider->radius = AI->DetectRange;
    if (ESA) myCollider->radius = ESA->DetectRange;
}

void EnemyDetector::onTriggerEnter(engine::physics::Collider& other) {
    engine::SceneObject& root = other.root();
    if (!root.compareTag("Player")) {
        if (auto* physics = world().service<engine::physics::PhysicsWorld>(); physics && myCollider) {
            physics->ignoreCollision(*myCollider, other);
        }
        return;
    }
    // While isEnemyDetected is set, further player colliders entering are not passed on again.
    if (AI && !AI->isEnemyDetected) {
        engine::log("FPS detected");
        AI->PassTransform(root.transform());
    }
    if (ESA && !ESA->isEnemyDetected) {
        engine::log("FPS detected");
        ESA->PassTransform(root.transform());
    }
}

void EnemyDetector::onTriggerExit(engine::physics::Collider& other) {
    engine::SceneObject& root = other.root();
    if (!root.compareTag("Player")) {
        auto* physics = world().service<engine::physics::PhysicsWorld>();
        auto* first = object().getComponent<engine::physics::Collider>();
        if (physics && first) physics->ignoreCollision(*first, other);
        return;
    }
    engine::log("FPS exit");
    // Unlike on entry, isEnemyDetected is not checked, so each player collider that leaves is
    // reported.
    if (AI) AI->ExitCollider(root.transform());
    if (ESA) ESA->ExitCollider(root.transform());
}

}  // namespace game
