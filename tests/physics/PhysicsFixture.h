/*
 * Gives each physics test a small world to build and step, and a way to read back what that world
 * reports. The fixture makes sure that a physics service is present, then its builders place
 * objects and attach colliders to them. Advancing the world in whole steps lets the service act,
 * and recorders write the callbacks they receive into one event list shared by the test. Tests
 * then check the order of those entries, count them, or look at the collisions a recorder kept.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/register.h"
#include "support/TestWorld.h"

namespace physics_test {

using namespace engine;
using namespace engine::physics;

/// Records every report it receives as "<own object> <event> <other object>".
class Recorder : public Component {
public:
    // Borrowed, and may stay null: the recorder then writes no text but still keeps its
    // collisions.
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> collisions;

    void onTriggerEnter(Collider& c) override { note("enter", c); }
    void onTriggerStay(Collider& c) override { note("stay", c); }
    void onTriggerExit(Collider& c) override { note("exit", c); }
    void onCollision(const Collision& c) override {
        collisions.push_back(c);
        note("hit", *c.collider);
    }

private:
    void note(const char* what, Collider& c) {
        if (log) log->push_back(object().name() + " " + what + " " + c.object().name());
    }
};

/// Test worlds read the small assets folder of these tests, not the game's.
inline testing_support::TestWorld::Options worldOptions() {
    testing_support::TestWorld::Options o;
    o.assetsDir = testing_support::fixture("physics/assets");
    return o;
}

/// A headless world with the physics service, stepping one physics step per frame.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        physics::registerPhysics();
        physicsWorld = tw->service<physics::PhysicsWorld>();
        // A service the world already has is used as it is, so no second one is added here.
        if (!physicsWorld) physicsWorld = &tw->addService(std::make_unique<physics::PhysicsWorld>());
    }

    static constexpr float kStep = 0.02f;
    /// Runs `n` frames of exactly one physics step each.
    void steps(int n = 1) { tw.step(n, kStep); }

    // `position` is in world space even under a parent: "Chassis" at (0, 3, 0) below "Car" at (0,
    // 3, 0) sits at the car's own origin.
    SceneObject* make(const std::string& name, const Vec3& position, SceneObject* parent = nullptr) {
        SceneObject* o = tw.make(name, parent);
        o->transform().setPosition(position);
        return o;
    }
    BoxCollider* box(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0) {
        SceneObject* o = make(name, position);
        o->setLayer(layer);
        auto* b = o->addComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    SphereCollider* sphere(const std::string& name, const Vec3& position, float radius, bool trigger = false,
                           SceneObject* parent = nullptr) {
        SceneObject* o = make(name, position, parent);
        auto* s = o->addComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    Recorder* recorder(SceneObject* o) {
        auto* r = o->addComponent<Recorder>();
        r->log = &events;
        return r;
    }
    /// Entries of the event log that contain `text`.
    int count(const std::string& text) const {
        int n = 0;
        // Whole entries are compared, so asking for "Ball hit Wall" does not count "Ball hit
        // Wall2".
        for (const auto& e : events) n += e == text ? 1 : 0;
        return n;
    }

    testing_support::TestWorld tw{worldOptions()};
    physics::PhysicsWorld* physicsWorld = nullptr;
    std::vector<std::string> events;
};

}  // namespace physics_test
