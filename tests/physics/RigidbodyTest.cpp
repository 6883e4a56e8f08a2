// Rigid bodies: gravity, forces over one step, explosions, collision reports, kinematic bodies.

#include "physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // Gravity is off unless asked for, so that a ball's speed comes only from what the test
    // applies and can be compared with a plain product of force, mass and step.
    Rigidbody* ball(const std::string& name, const Vec3& position, float mass = 2.f, bool gravity = false) {
        SphereCollider* s = sphere(name, position, 0.5f);
        auto* rb = s->object().addComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        return rb;
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesItsTransform) {
    Rigidbody* rb = ball("Ball", {0, 10, 0}, 1.f, true);
    steps(50);
    // One second of semi-implicit Euler at 50 steps: v = -9.81, y = 10 - 9.81 * (51/100).
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // Step k moves the ball by 9.81 * k * 0.02^2, because the velocity is updated before the
    // position. The sum 1 + 2 + ... + 50 = 1275, times 0.0004, gives 0.51; moving first would give
    // 0.49, far outside the tolerance.
    EXPECT_NEAR(rb->transform().position().y, 10.f - 9.81f * 0.51f, 1e-2f);
}

TEST_F(RigidbodyTest, AForceActsForExactlyOneStep) {
    Rigidbody* rb = ball("Ball", {0, 0, 0}, 2.f);
    steps(1);
    rb->addForce({100, 0, 0});
    EXPECT_EQ(rb->velocity(), vec3::zero);  // nothing before the step
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 100.f / 2.f * kStep, 1e-4f);
    steps(3);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);  // and nothing after it

    struct Case {
        ForceMode mode;
        float expected;  // velocity change in m/s from (10, 0, 0) on 2 kg
    };
    // The same (10, 0, 0) gives 0.1, 0.2, 5 and 10 m/s: the first two modes are scaled by the
    // step, and only Force and Impulse are divided by the mass. All four results differ, so a
    // mix-up of modes shows.
    const Case cases[] = {{ForceMode::Force, 10.f / 2.f * kStep},
                          {ForceMode::Acceleration, 10.f * kStep},
                          {ForceMode::Impulse, 5.f},
                          {ForceMode::VelocityChange, 10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // One ball serves all the cases, so the speed left by the one before has to be cleared or
        // it would add to the next result.
        rb->setVelocity(vec3::zero);
        rb->addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    }
}

TEST_F(RigidbodyTest, ExplosionForceFallsOffToZeroAtTheRadius) {
    struct Case {
        const char* name;
        Vec3 position;
        bool kinematic;
        float expectedSpeed;  // after one step, 1000 N on 2 kg at full strength = 10 m/s
    };
    // Strength falls off linearly as 1 - distance / radius: at 5 of 10 it is 0.5, which gives 1000
    // * 0.5 / 2 * 0.02 = 5 m/s, and at 1 of 10 it gives 9. Distance is taken to the ball's centre;
    // measured to its surface, the ball at 10 would be only 9.5 away and still get a push.
    const Case cases[] = {
        {"at half the radius", {5, 0, 0}, false, 5.f}, {"near the centre", {1, 0, 0}, false, 9.f},
        {"at the radius", {10, 0, 0}, false, 0.f},     {"beyond it", {0, 0, 15}, false, 0.f},
        {"kinematic", {5, 0, 0}, true, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* rb = ball(c.name, c.position);
        rb->isKinematic = c.kinematic;
        steps(1);
        rb->addExplosionForce(1000.f, vec3::zero, 10.f);
        steps(1);
        const Vec3 v = rb->velocity();
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f);
        if (c.expectedSpeed > 0.f) {
            EXPECT_GT(glm::dot(v, c.position), 0.f);  // away from the centre
        }
        if (c.kinematic) {
            EXPECT_EQ(rb->transform().position(), c.position);
        }
        // Each ball leaves before the next case, as two cases use the same position. The removal
        // is carried out at the end of a frame, hence the step after it.
        tw->remove(rb->object());
        steps(1);
    }
}

TEST_F(RigidbodyTest, AKinematicBodyMadeDynamicFeelsTheBlast) {
    Rigidbody* rb = ball("Car", {0, 0, 4});
    rb->isKinematic = true;
    steps(1);
    rb->isKinematic = false;
    // No step runs between clearing the flag and the blast, so the force must not be dropped on
    // account of the body's earlier kinematic state. At 4 of 20 the strength is 0.8, which makes 8
    // m/s.
    rb->addExplosionForce(1000.f, vec3::zero, 20.f);
    steps(1);
    EXPECT_NEAR(rb->velocity().z, 1000.f * (1.f - 4.f / 20.f) / 2.f * kStep, 1e-3f);
}

TEST_F(RigidbodyTest, APushedBodyReportsWhatItHit) {
    BoxCollider* wall = box("Wall", {0, 0, 5}, {10, 10, 1});
    Recorder* wallLog = recorder(&wall->object());
    Rigidbody* rb = ball("Ball", {0, 0, 0});
    Recorder* ballLog = recorder(&rb->object());
    steps(1);
    rb->addForce({0, 0, 1000});  // 10 m/s toward the wall's face at z = 4.5
    steps(40);
    // At 0.2 m per step the ball's surface needs about 20 steps to cover the 4 m to the wall, so
    // the 40 steps run well past the impact and still yield a single report.
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const Collision& c = ballLog->collisions.front();
    EXPECT_EQ(c.object->name(), "Wall");
    EXPECT_EQ(c.transform, &c.collider->transform());
    EXPECT_EQ(c.thisCollider, rb->object().getComponent<SphereCollider>());
    // A report describes the other side: the wall has no rigid body, so the ball is told null,
    // while the wall is told of the ball's body and gets the opposite normal.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.collider, wall);
    EXPECT_NEAR(c.point().z, 4.5f, 0.05f);
    EXPECT_NEAR(c.point().x, 0.f, 0.05f);
    EXPECT_NEAR(c.normal().z, -1.f, 1e-3f);  // from the wall toward the ball
    EXPECT_GT(c.relativeVelocity.z, 9.f);
    EXPECT_GE(c.contactCount, 1);
    // The wall hears it once too, with the ball's side of things.
    ASSERT_EQ(wallLog->collisions.size(), 1u);
    EXPECT_EQ(wallLog->collisions.front().rigidbody, rb);
    EXPECT_NEAR(wallLog->collisions.front().normal().z, 1.f, 1e-3f);
    EXPECT_EQ(count("Ball hit Wall"), 1);
}

TEST_F(RigidbodyTest, AFastSmallBodyDoesNotPassThroughAThinWall) {
    BoxCollider* wall = box("Wall", {0, 0, 10}, {10, 10, 0.1f});
    Recorder* wallLog = recorder(&wall->object());
    SceneObject* bullet = make("Bullet", {0, 0, 0});
    bullet->addComponent<SphereCollider>()->radius = 0.1f;
    auto* rb = bullet->addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = 0.1f;
    steps(1);
    Recorder* bulletLog = recorder(bullet);
    // Checked only at the ends of steps, the bullet would be at z = 9 and then 12 and never
    // overlap the wall, which spans 9.95 to 10.05.
    rb->setVelocity({0, 0, 150});  // 3 m per step against a wall 0.1 m thick
    steps(10);
    EXPECT_LT(bullet->transform().position().z, 10.f);
    EXPECT_EQ(wallLog->collisions.size(), 1u);
    // Where it struck: at the wall's near face (within the bullet's radius: the sweep that caught
    // it reports the centre at impact), as a projectile wants to explode there.
    ASSERT_EQ(bulletLog->collisions.size(), 1u);
    EXPECT_NEAR(bulletLog->collisions.front().point().z, 9.95f, 0.1f);
    EXPECT_NEAR(bulletLog->collisions.front().point().x, 0.f, 0.01f);
}

TEST_F(RigidbodyTest, ChildCollidersMoveWithTheBodyAndReportToIt) {
    // A body on a root object whose only collider is a child part.
    SceneObject* car = make("Car", {0, 3, 0});
    auto* rb = car->addComponent<Rigidbody>();
    rb->useGravity = true;
    Recorder* carLog = recorder(car);
    SceneObject* chassis = make("Chassis", {0, 3, 0}, car);
    chassis->addComponent<BoxCollider>()->size = {2, 1, 4};
    box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    steps(100);
    // The chassis is 1 high and centred on the car's origin, so at rest on ground whose top is y =
    // 0 the car stands at 0.5.
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(chassis->getComponent<BoxCollider>()->attachedRigidbody(), rb);
    ASSERT_FALSE(carLog->collisions.empty());
    EXPECT_EQ(carLog->collisions.front().object->name(), "Ground");
    // The report is delivered to the object with the body, but `thisCollider` still names the
    // child part that was touched.
    EXPECT_EQ(carLog->collisions.front().thisCollider->object().name(), "Chassis");
}

TEST_F(RigidbodyTest, ACollidersGrandparentMovedUnderABodyJoinsIt) {
    // The collider sits two levels below the object that is re-parented; it must ride the body after.
    SceneObject* car = make("Car", {0, 0, 0});
    auto* rb = car->addComponent<Rigidbody>();
    // Kinematic, so that nothing falls between the steps and the same downward ray meets the
    // barrel each time; only the body named in the hit should change.
    rb->isKinematic = true;
    SceneObject* turret = make("Turret", {0, 0, 0});
    SceneObject* barrel = make("Barrel", {0, 0, 0}, turret);
    barrel->addComponent<BoxCollider>()->size = {1, 1, 1};
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physicsWorld->raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    turret->transform().setParent(&car->transform());
    steps(1);
    ASSERT_TRUE(physicsWorld->raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->object().name(), "Barrel");
    EXPECT_EQ(hit.rigidbody, rb);
    turret->transform().setParent(nullptr);
    steps(1);
    ASSERT_TRUE(physicsWorld->raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(RigidbodyTest, FreezeRotationKeepsTheBodyUpright) {
    box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    // The free plank is the control: it lands on its low end and topples, which shows that the
    // contact does turn it and that the frozen run has something to resist.
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        SceneObject* o = make("Plank", {0, 2, 0});
        o->transform().setRotation(euler(0, 0, 30));
        o->addComponent<BoxCollider>()->size = {3, 0.2f, 1};
        auto* rb = o->addComponent<Rigidbody>();
        rb->useGravity = true;
        rb->freezeRotation = frozen;
        steps(120);
        const float tilt = angle(o->transform().rotation(), euler(0, 0, 30));
        if (frozen) {
            EXPECT_LT(tilt, 0.01f);
        } else {
            EXPECT_GT(tilt, 5.f);
        }
        tw->remove(*o);
        steps(1);
    }
}

TEST_F(RigidbodyTest, IgnoredPairsPassThroughEachOther) {
    BoxCollider* wall = box("Wall", {0, 0, 5}, {10, 10, 1});
    Rigidbody* rb = ball("Ghost", {0, 0, 0});
    Recorder* log = recorder(&rb->object());
    physicsWorld->ignoreCollision(*wall, *rb->object().getComponent<SphereCollider>());
    rb->setVelocity({0, 0, 10});
    steps(60);
    EXPECT_TRUE(log->collisions.empty());
    // The wall ends at z = 5.5, and 60 steps at 10 m/s cover 12 m, so a ball beyond 10 has gone
    // right through without being slowed much.
    EXPECT_GT(rb->transform().position().z, 10.f);
}

TEST_F(RigidbodyTest, MovingItsTransformTeleportsTheBody) {
    Rigidbody* rb = ball("Ball", {0, 0, 0});
    rb->setVelocity({1, 0, 0});
    steps(1);
    rb->transform().setPosition({0, 50, 0});
    steps(1);
    EXPECT_NEAR(rb->transform().position().y, 50.f, 1e-4f);
    // The first step's 0.02 m is discarded by the new position, and the second step adds 0.02 from
    // there. An x of 0.04 would mean that the body had kept its old place.
    EXPECT_NEAR(rb->transform().position().x, kStep, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);
}

// Does without the fixture, whose constructor would already have put a physics service in the
// world before the objects are made.
TEST(PhysicsAddedLate, TakesInWhatWasAlreadyThere) {
    testing_support::TestWorld tw{worldOptions()};
    SceneObject* ground = tw.make("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {20, 1, 20};
    SceneObject* crate = tw.make("Crate");
    crate->transform().setPosition({0, 3, 0});
    crate->addComponent<BoxCollider>();
    crate->addComponent<Rigidbody>();
    auto& physics = tw->addService(std::make_unique<physics::PhysicsWorld>());
    tw.step(100, 0.02f);
    // The ground's lone collider counts as one body, and the crate's collider and Rigidbody
    // together as the other.
    EXPECT_EQ(physics.bodyCount(), 2u);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, SameSceneSameResult) {
    auto run = [] {
        // Each run builds a world of its own, so nothing carries over from the first to the
        // second.
        testing_support::TestWorld world{worldOptions()};
        auto& physics = world->addService(std::make_unique<physics::PhysicsWorld>());
        (void)physics;
        SceneObject* ground = world.make("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {20, 1, 20};
        std::vector<SceneObject*> crates;
        for (int i = 0; i < 6; ++i) {
            SceneObject* c = world.make("Crate");
            // Each crate is shifted 0.1 sideways and starts 0.05 clear of the one below, so the
            // pile drops and its crates press on each other off centre. A difference in the order
            // of contacts would then spread into the final positions.
            c->transform().setPosition({0.1f * static_cast<float>(i), 0.6f + 1.05f * static_cast<float>(i), 0});
            c->addComponent<BoxCollider>();
            c->addComponent<Rigidbody>();
            crates.push_back(c);
        }
        world.step(150, kStep);
        std::vector<float> out;
        for (SceneObject* c : crates) {
            const Vec3 p = c->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Compared exactly, with no tolerance: the same scene must give the same floats, not merely
    // close ones.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace physics_test
