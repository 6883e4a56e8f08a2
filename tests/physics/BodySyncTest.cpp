// Before each step the physics service brings Bullet's bodies up to date with their scene objects.
// It skips a body whose transform and collider settings did not change since it last looked: these
// tests check that every kind of change game code makes between steps still reaches Bullet exactly
// as when every body is derived again, and that a step with nothing changed derives nothing.

#include <array>
#include <cstring>
#include <functional>

#include "physics/PhysicsFixture.h"
#include "platform/core/Transform.h"
#include "platform/data/MeshData.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace physics_test {
namespace {

/// A box that counts how often its shape is asked for.
class CountingBox : public BoxCollider {
public:
    mutable int shapeCalls = 0;
    ColliderShape shape() const override {
        ++shapeCalls;
        return BoxCollider::shape();
    }
};

/// Every Bullet collision object's pose and broadphase box, in the world's order.
using BulletState = std::vector<std::array<float, 13>>;

BulletState bulletState(physics::PhysicsWorld& pw) {
    BulletState out;
    btCollisionWorld& w = pw.impl().world;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = w.getCollisionObjectArray()[i];
        const btTransform& t = o->getWorldTransform();
        const btQuaternion q = t.getRotation();
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        out.push_back({t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w(),
                       p->m_aabbMin.x(), p->m_aabbMin.y(), p->m_aabbMin.z(), p->m_aabbMax.x(), p->m_aabbMax.y(),
                       p->m_aabbMax.z()});
    }
    return out;
}

bool sameBits(const BulletState& a, const BulletState& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

/// One of each kind of body the service keeps: static shapes, a trigger riding on a moving parent,
/// a mesh, a resting dynamic body with two parts, a kinematic body and a mover.
struct Scene {
    BoxCollider* wall = nullptr;
    SphereCollider* trigger = nullptr;
    SceneObject* carrier = nullptr;
    CapsuleCollider* pillar = nullptr;
    MeshCollider* mesh = nullptr;
    Rigidbody* crate = nullptr;
    BoxCollider* crateLid = nullptr;
    Rigidbody* lift = nullptr;
    CharacterMover* walker = nullptr;
};

Scene build(testing_support::TestWorld& tw) {
    Scene s;
    auto at = [&](const char* name, const Vec3& p, SceneObject* parent = nullptr) {
        SceneObject* o = tw.make(name, parent);
        o->transform().setPosition(p);
        return o;
    };
    s.wall = at("Wall", {0, 0, 0})->addComponent<BoxCollider>();
    s.wall->size = {4, 2, 1};
    s.carrier = at("Carrier", {6, 1, 0});
    s.trigger = at("Sensor", {6, 2, 0}, s.carrier)->addComponent<SphereCollider>();
    s.trigger->isTrigger = true;
    s.trigger->radius = 1.5f;
    s.carrier->addComponent<Rigidbody>()->isKinematic = true;
    s.pillar = at("Pillar", {-6, 0, 0})->addComponent<CapsuleCollider>();
    s.mesh = at("Rock", {0, 0, 8})->addComponent<MeshCollider>();
    s.mesh->primitive = "cube";
    SceneObject* crate = at("Crate", {0, 5, -8});
    crate->addComponent<BoxCollider>();
    s.crateLid = at("Lid", {0, 5.75f, -8}, crate)->addComponent<BoxCollider>();
    s.crateLid->size = {1, 0.5f, 1};
    s.crate = crate->addComponent<Rigidbody>();
    s.crate->useGravity = false;
    SceneObject* lift = at("Lift", {10, 0, 10});
    lift->addComponent<BoxCollider>();
    s.lift = lift->addComponent<Rigidbody>();
    s.lift->isKinematic = true;
    s.walker = at("Walker", {-10, 1, -10})->addComponent<CharacterMover>();
    return s;
}

TEST(BodySyncTest, EveryChangeBetweenStepsReachesBulletAsWhenEverythingIsDerivedAgain) {
    physics::registerPhysics();
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"box size",
         [](Scene& s) {
             s.wall->size = {4, 3, 1};
         }},
        {"box centre",
         [](Scene& s) {
             s.wall->center = {0, 0.5f, 0};
         }},
        {"own scale",
         [](Scene& s) {
             s.wall->transform().setLocalScale({2, 1, 1});
         }},
        {"sphere radius", [](Scene& s) { s.trigger->radius = 2.5f; }},
        {"parent moved, child untouched",
         [](Scene& s) {
             s.carrier->transform().setPosition({7, 1, 0});
         }},
        {"parent turned", [](Scene& s) { s.carrier->transform().setRotation(euler(0, 90, 0)); }},
        {"parent scaled",
         [](Scene& s) {
             s.carrier->transform().setLocalScale({2, 2, 2});
         }},
        {"capsule height and axis",
         [](Scene& s) {
             s.pillar->height = 4.f;
             s.pillar->direction = CapsuleCollider::Direction::X;
         }},
        {"mesh primitive", [](Scene& s) { s.mesh->primitive = "sphere"; }},
        {"mesh set in code",
         [](Scene& s) {
             s.mesh->primitive.clear();
             s.mesh->setMesh(makePrimitive(PrimitiveType::Cone));
         }},
        {"part of a resting body moved",
         [](Scene& s) {
             s.crateLid->transform().setLocalPosition({0.5f, 0.75f, 0});
         }},
        {"part of a resting body resized",
         [](Scene& s) {
             s.crateLid->size = {2, 0.5f, 1};
         }},
        {"resting body moved by code",
         [](Scene& s) {
             s.crate->transform().setPosition({1, 5, -8});
         }},
        {"resting body pushed",
         [](Scene& s) {
             s.crate->setVelocity({1, 0, 0});
         }},
        {"kinematic body moved",
         [](Scene& s) {
             s.lift->transform().setPosition({10, 1, 10});
         }},
        {"mover centre",
         [](Scene& s) {
             s.walker->center = {0, 0.5f, 0};
         }},
        {"mover placed",
         [](Scene& s) {
             s.walker->transform().setPosition({-10, 2, -10});
         }},
    };
    // Each case: the Bullet state after every step of a run with the tracking, and of one without.
    auto run = [](const Case& c, bool track) {
        std::vector<BulletState> states;
        testing_support::TestWorld tw{worldOptions()};
        auto* pw = tw->service<physics::PhysicsWorld>();
        if (!pw) pw = &tw->addService(std::make_unique<physics::PhysicsWorld>());
        pw->impl().trackChanges = track;
        Scene s = build(tw);
        for (int step = 0; step < 6; ++step) {
            if (step == 3) c.change(s);
            tw.step(1, 0.02f);
            states.push_back(bulletState(*pw));
        }
        return states;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BulletState> tracked = run(c, true);
        const std::vector<BulletState> derived = run(c, false);
        ASSERT_EQ(tracked.size(), derived.size());
        for (std::size_t i = 0; i < tracked.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(sameBits(tracked[i], derived[i]));
        }
        // And the change did reach Bullet: the state after it is not the state before it.
        EXPECT_FALSE(sameBits(tracked[2], tracked[3]));
    }
}

class BodySyncStepTest : public PhysicsTest {};

TEST_F(BodySyncStepTest, AStepWithNothingChangedDerivesNoShape) {
    struct Case {
        const char* name;
        bool onRestingBody;  // a part of a dynamic body at rest rather than a static box
    };
    for (const Case& c : {Case{"static", false}, Case{"part of a resting body", true}}) {
        SCOPED_TRACE(c.name);
        SceneObject* o = make(std::string("Counted ") + c.name, {0, 0, c.onRestingBody ? 20.f : 0.f});
        auto* box = o->addComponent<CountingBox>();
        if (c.onRestingBody) o->addComponent<Rigidbody>()->useGravity = false;
        steps(2);
        const int settled = box->shapeCalls;
        steps(5);
        EXPECT_EQ(box->shapeCalls, settled);
        box->size = {2, 2, 2};
        steps(1);
        EXPECT_GT(box->shapeCalls, settled);  // a changed setting is seen at the next step
        const int resized = box->shapeCalls;
        o->transform().setPosition({3, 0, c.onRestingBody ? 20.f : 0.f});
        steps(1);
        EXPECT_GT(box->shapeCalls, resized);  // and so is a moved object
    }
}

}  // namespace
}  // namespace physics_test
