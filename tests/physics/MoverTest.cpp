// The capsule mover: standing, walls, steps, slopes, ceilings.

#include "physics/PhysicsFixture.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace physics_test {
namespace {

class MoverTest : public PhysicsTest {
protected:
    // Flat ground whose top is at y = 0, and a mover (radius 0.5, height 2, origin at its feet).
    void SetUp() override {
        box("Ground", {0, -0.5f, 0}, {100, 1, 100});
        SceneObject* o = make("Walker", {0, 0.5f, 0});
        mover = o->addComponent<CharacterMover>();
        mover->center = {0, 1, 0};
        steps(1);
    }
    // Moves once per frame like game code: `perSecond` horizontally plus a fall under gravity.
    void walk(const Vec3& perSecond, int frames) {
        for (int i = 0; i < frames; ++i) {
            mover->move(perSecond * kStep + Vec3(0, -9.81f * kStep * kStep * 4.f, 0));
            steps(1);
        }
    }
    Vec3 feet() const { return mover->transform().position(); }

    CharacterMover* mover = nullptr;
};

TEST_F(MoverTest, FallsOntoTheGroundAndStaysThere) {
    walk(vec3::zero, 40);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(feet().y, 0.f, 0.03f);
    EXPECT_GE(feet().y, 0.f);
    // Standing still with no fall at all still counts as grounded.
    mover->move(vec3::zero);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_TRUE(mover->collisionFlags() & CharacterMover::Below);
    // In the air it is not.
    mover->transform().setPosition({0, 5, 0});
    mover->move({0, -0.1f, 0});
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_NEAR(feet().y, 4.9f, 1e-4f);
}

TEST_F(MoverTest, SlidesAlongAWallItWalksInto) {
    // A wall across +Z at z = 3; walking diagonally into it keeps the sideways motion.
    box("Wall", {0, 1, 3.5f}, {20, 4, 1});
    walk(vec3::zero, 40);
    walk({2, 0, 4}, 60);
    EXPECT_LT(feet().z, 3.f - 0.5f + 0.02f);
    EXPECT_GT(feet().z, 3.f - 0.5f - 0.1f);
    EXPECT_GT(feet().x, 2.2f);  // nearly all of the 2 m/s sideways over 1.2 s
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_TRUE(mover->move({0, 0, 0.1f}) & CharacterMover::Sides);
}

TEST_F(MoverTest, StepsUpLowLedgesOnly) {
    struct Case {
        const char* name;
        float ledge;
        bool climbs;
    };
    const Case cases[] = {{"below the step offset", 0.2f, true}, {"above it", 0.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* ledge = box("Ledge", {0, c.ledge / 2.f, 3.f}, {10, c.ledge, 2});
        mover->transform().setPosition({0, 0, 0});
        steps(1);
        walk(vec3::zero, 40);
        walk({0, 0, 3}, 60);
        if (c.climbs) {
            EXPECT_GT(feet().z, 2.5f);
            EXPECT_NEAR(feet().y, c.ledge, 0.03f);
        } else {
            EXPECT_LT(feet().z, 2.f - 0.5f + 0.02f);
            EXPECT_NEAR(feet().y, 0.f, 0.03f);
        }
        tw->remove(ledge->object());
        steps(1);
    }
}

TEST_F(MoverTest, ClimbsSlopesUpToTheLimit) {
    struct Case {
        const char* name;
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{"gentle ramp", 30.f, true}, {"steep ramp", 60.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A long thin box tilted about X so that it rises toward +Z, its low edge near z = 2.
        SceneObject* ramp = make("Ramp", {0, 0, 0});
        auto* shape = ramp->addComponent<BoxCollider>();
        shape->size = {10, 0.2f, 12};
        ramp->transform().setRotation(euler(-c.degrees, 0, 0));
        const float rad = glm::radians(c.degrees);
        ramp->transform().setPosition({0, 6.f * std::sin(rad) - 0.1f, 2.f + 6.f * std::cos(rad)});
        mover->transform().setPosition({0, 0, 0});
        steps(1);
        walk(vec3::zero, 40);
        walk({0, 0, 2}, 150);
        if (c.climbs) {
            EXPECT_GT(feet().y, 1.f);
            EXPECT_TRUE(mover->isGrounded());
        } else {
            EXPECT_LT(feet().y, 0.4f);
            EXPECT_LT(feet().z, 2.5f);
        }
        tw->remove(*ramp);
        steps(1);
    }
}

TEST_F(MoverTest, WalksOverTheSeamsOfTiledGround) {
    // Tiles laid edge to edge on top of the ground: their inner edges must not catch the capsule.
    for (int i = 0; i < 12; ++i) box("Tile", {0, 0.25f, 1.f + static_cast<float>(i)}, {4, 0.5f, 1});
    mover->transform().setPosition({0, 0.6f, 1});
    walk(vec3::zero, 40);
    walk({0, 0, 4}, 50);
    EXPECT_GT(feet().z, 1.f + 3.9f);
    EXPECT_NEAR(feet().y, 0.5f, 0.03f);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(MoverTest, WalkingOffALedgeFalls) {
    box("Table", {0, 1.5f, 0}, {3, 1, 3});
    mover->transform().setPosition({0, 2.1f, 0});
    walk(vec3::zero, 40);
    ASSERT_NEAR(feet().y, 2.f, 0.03f);
    walk({0, 0, 3}, 60);
    EXPECT_GT(feet().z, 3.f);
    EXPECT_LT(feet().y, 1.9f);
    EXPECT_FALSE(mover->isGrounded());
}

TEST_F(MoverTest, StopsUnderACeiling) {
    box("Ceiling", {0, 3, 0}, {10, 1, 10});
    walk(vec3::zero, 40);
    EXPECT_TRUE(mover->move({0, 2, 0}) & CharacterMover::Above);
    EXPECT_LT(feet().y + 2.f, 2.5f + 1e-3f);
    EXPECT_GT(feet().y, 0.4f);
}

TEST_F(MoverTest, StartingInsideSomethingPushesOut) {
    walk(vec3::zero, 40);
    mover->transform().setPosition({0, -0.4f, 0});  // sunk into the ground
    walk(vec3::zero, 1);
    EXPECT_NEAR(feet().y, 0.f, 0.03f);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(MoverTest, IgnoresTriggersAndItsOwnChildren) {
    sphere("Mist", {0, 1, 2}, 1.f, true);
    sphere("Shield", {0, 1, 0.6f}, 0.3f, false, &mover->object());
    walk(vec3::zero, 40);
    walk({0, 0, 3}, 60);
    EXPECT_GT(feet().z, 3.f);
}

TEST_F(MoverTest, AnIgnoredPairDoesNotBlock) {
    BoxCollider* gate = box("Gate", {0, 1, 2}, {10, 2, 0.5f});
    walk(vec3::zero, 40);
    walk({0, 0, 3}, 30);
    EXPECT_LT(feet().z, 1.5f);
    physicsWorld->ignoreCollision(*mover, *gate);
    walk({0, 0, 3}, 30);
    EXPECT_GT(feet().z, 2.5f);
}

TEST_F(MoverTest, RaysSeeTheMoverWhereItMovedAtOnce) {
    walk(vec3::zero, 40);
    mover->move({0, 0, 4});
    RaycastHit hit;
    ASSERT_TRUE(physicsWorld->raycast({0, 1, 10}, vec3::back, hit));
    EXPECT_EQ(hit.collider, mover);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.02f);
}

TEST(MoverWithoutPhysics, MovesFreely) {
    testing_support::TestWorld tw{worldOptions()};
    auto* mover = tw.make("Walker")->addComponent<CharacterMover>();
    mover->move({1, -2, 3});
    EXPECT_EQ(mover->transform().position(), Vec3(1, -2, 3));
    EXPECT_FALSE(mover->isGrounded());
}

// A mover under a turning, tilted parent keeps its Bullet shape: its size has not changed, however
// the rotation rounds the world scale. (Rebuilding it every step made a crowd of movers crawl.)
TEST_F(MoverTest, KeepsItsShapeUnderATurningParentAndResizesWithAScalingOne) {
    SceneObject* parent = make("Turntable", {3, 0, 3});
    SceneObject* o = make("Rider", {0, 0.5f, 0}, parent);
    auto* rider = o->addComponent<CharacterMover>();
    rider->center = {0, 1, 0};
    steps(1);
    physics::Body* body = physics::Access::body(*rider);
    ASSERT_NE(body, nullptr);
    const btCollisionShape* first = body->shape.get();
    for (int i = 0; i < 120; ++i) {
        parent->transform().setRotation(euler(17.f + 0.37f * i, 3.1f * i, 11.f - 0.23f * i));
        rider->move({0, -0.01f, 0});
        steps(1);
        ASSERT_EQ(body->shape.get(), first) << "rebuilt at step " << i;
    }
    parent->transform().setLocalScale({2, 2, 2});
    rider->move({0, -0.01f, 0});
    steps(1);
    EXPECT_NEAR(physics::Access::body(*rider)->desc.radius, 1.f, 1e-4f) << "a real change of size still counts";
}

}  // namespace
}  // namespace physics_test
