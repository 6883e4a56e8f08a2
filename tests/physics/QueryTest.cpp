// Ray, line, sphere queries: nearest hit, layer masks, triggers, rays from inside, result buffers.

#include "physics/PhysicsFixture.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

class QueryTest : public PhysicsTest {
protected:
    // Three walls across the +Z axis at z = 5, 10, 15 on layers 0, 1, 2; the middle one a trigger.
    void SetUp() override {
        // The walls are 1 thick, so their faces lie at z = 4.5 and 5.5, 9.5 and 10.5, 14.5 and
        // 15.5. They reach 2 to either side of the axis. The distances expected in the tests
        // follow from these numbers, so moving a wall means reworking them.
        near = box("Near", {0, 0, 5}, {4, 4, 1}, 0);
        middle = box("Middle", {0, 0, 10}, {4, 4, 1}, 1);
        middle->isTrigger = true;
        far = box("Far", {0, 0, 15}, {4, 4, 1}, 2);
        steps(1);
    }
    BoxCollider* near = nullptr;
    BoxCollider* middle = nullptr;
    BoxCollider* far = nullptr;
};

TEST_F(QueryTest, RaycastAnswersTheNearestHitAllowedByTheMask) {
    struct Case {
        const char* name;
        Vec3 origin;
        std::uint32_t mask;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    };
    // Distances run from the origin to the wall's near face: from z = 7 the middle wall is 9.5 - 7
    // = 2.5 away. A ray starting inside a wall does not report that wall, so from z = 5 the answer
    // is the middle one at 4.5. The short ray ends at 4, before the face at 4.5, and x = 3 lies
    // outside the half width of 2.
    const Case cases[] = {
        {"all layers", {0, 0, 0}, physics::kAllLayers, physics::kInfinity, "Near", 4.5f},
        {"skips layer 0", {0, 0, 0}, ~physics::layerBit(0), physics::kInfinity, "Middle", 9.5f},
        {"only layer 2", {0, 0, 0}, physics::layerBit(2), physics::kInfinity, "Far", 14.5f},
        {"empty mask", {0, 0, 0}, 0u, physics::kInfinity, nullptr, 0},
        {"too short", {0, 0, 0}, physics::kAllLayers, 4.f, nullptr, 0},
        {"starts between", {0, 0, 7}, physics::kAllLayers, physics::kInfinity, "Middle", 2.5f},
        {"starts inside near", {0, 0, 5}, physics::kAllLayers, physics::kInfinity, "Middle", 4.5f},
        {"passes beside", {3, 0, 0}, physics::kAllLayers, physics::kInfinity, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = physicsWorld->raycast(c.origin, vec3::forward, hit, c.maxDistance, c.mask);
        // A mismatch ends the test here, so the name check below never sees a null expectation.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->object().name(), c.expected);
        EXPECT_EQ(hit.transform, &hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
        // The normal faces back against the ray, which travels toward +Z.
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    }
}

TEST_F(QueryTest, TriggersAreHitAndSayTheyAreTriggers) {
    RaycastHit hit;
    // Starting at z = 7 leaves the near wall behind, so the trigger is the first thing ahead. No
    // filter is passed: callers that want solid hits must look at the flag themselves.
    ASSERT_TRUE(physicsWorld->raycast({0, 0, 7}, vec3::forward, hit));
    EXPECT_EQ(hit.collider, middle);
    EXPECT_TRUE(hit.collider->isTrigger);
}

TEST_F(QueryTest, LinecastStopsAtItsEndPoint) {
    RaycastHit hit;
    // The segment ends at 9, short of the face at 9.5; the next one ends at 9.6, just 0.1 inside
    // the wall.
    EXPECT_FALSE(physicsWorld->linecast({0, 0, 6}, {0, 0, 9}, hit));
    ASSERT_TRUE(physicsWorld->linecast({0, 0, 6}, {0, 0, 9.6f}, hit));
    EXPECT_EQ(hit.collider, middle);
    // Backwards along the same line the near wall's far face is hit first.
    ASSERT_TRUE(physicsWorld->linecast({0, 0, 9}, {0, 0, 0}, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, 1.f, 1e-3f);
}

TEST_F(QueryTest, DisabledAndMovedCollidersAreSeenAsTheyAre) {
    // No step runs between this change and the query, nor after the layer change below, so both
    // must take effect at once. The move further down is followed by a step before it is queried.
    near->setEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(physicsWorld->raycast({0, 0, 0}, vec3::forward, hit));
    EXPECT_EQ(hit.collider, middle);
    near->setEnabled(true);
    near->object().setLayer(3);
    ASSERT_TRUE(physicsWorld->raycast({0, 0, 0}, vec3::forward, hit, physics::kInfinity, physics::layerBit(3)));
    EXPECT_EQ(hit.collider, near);
    near->transform().setPosition({0, 0, 2});
    steps(1);
    ASSERT_TRUE(physicsWorld->raycast({0, 0, 0}, vec3::forward, hit));
    // Centre 2 minus half the thickness of 0.5 puts the face at 1.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(QueryTest, RaycastAllFillsTheBufferNearestFirstAndDropsTheRest) {
    RaycastHit hits[2];
    // Three walls lie on the ray, but the buffer holds two: the farthest is dropped and the return
    // value counts what was stored.
    ASSERT_EQ(physicsWorld->raycastAll({0, 0, 0}, vec3::forward, hits), 2);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, middle);
    RaycastHit plenty[8];
    // Seen from z = 20 looking back, the order is reversed, since nearest is measured along the
    // ray: the far wall's face at 15.5 comes first, at distance 4.5.
    ASSERT_EQ(physicsWorld->raycastAll({0, 0, 20}, vec3::back, plenty), 3);
    EXPECT_EQ(plenty[0].collider, far);
    EXPECT_EQ(plenty[2].collider, near);
    EXPECT_LT(plenty[0].distance, plenty[1].distance);
}

TEST_F(QueryTest, SphereQueries) {
    Collider* found[4];
    // The facing sides of the two walls, at 5.5 and 9.5, are both 2 away from the centre: radius
    // 2.1 reaches them and 1.5 does not. The order of the results is left open, so either one is
    // accepted.
    ASSERT_EQ(physicsWorld->overlapSphere({0, 0, 7.5f}, 2.1f, found), 2);
    EXPECT_TRUE((found[0] == near && found[1] == middle) || (found[0] == middle && found[1] == near));
    EXPECT_EQ(physicsWorld->overlapSphere({0, 0, 7.5f}, 2.1f, found, physics::layerBit(1)), 1);
    EXPECT_FALSE(physicsWorld->checkSphere({0, 0, 7.5f}, 1.5f));

    RaycastHit hit;
    // A sphere of radius 2.5 passing beside the walls at x = 4 still brushes them (half width 2).
    ASSERT_TRUE(physicsWorld->sphereCast({4, 0, 0}, 2.5f, vec3::forward, hit));
    EXPECT_EQ(hit.collider, near);
    // The walls end at x = 2, a gap of 2 from the sphere's path, which a radius of 1.5 cannot
    // bridge.
    EXPECT_FALSE(physicsWorld->sphereCast({4, 0, 0}, 1.5f, vec3::forward, hit));
}

TEST_F(QueryTest, BadArgumentsHitNothing) {
    RaycastHit hit;
    EXPECT_FALSE(physicsWorld->raycast({0, 0, 0}, vec3::zero, hit));
    EXPECT_FALSE(physicsWorld->raycast({0, 0, 0}, {0, 0, std::nanf("")}, hit));
    // The direction is good and the near wall lies ahead, so the negative length alone must cause
    // the miss.
    EXPECT_FALSE(physicsWorld->raycast({0, 0, 0}, vec3::forward, hit, -1.f));
    EXPECT_FALSE(physicsWorld->linecast({1, 1, 1}, {1, 1, 1}, hit));
    Collider* none[1];
    // The centre is inside the near wall, so the zero comes from the radius and not from empty
    // space.
    EXPECT_EQ(physicsWorld->overlapSphere({0, 0, 5}, 0.f, none), 0);
}

TEST_F(QueryTest, ClassWideAccessUsesTheCurrentWorld) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, vec3::forward, hit));
    EXPECT_EQ(hit.collider, near);
    // The segment crosses the three walls, and the mask leaves just the far one, whose face at
    // 14.5 is within the length of 20.
    EXPECT_TRUE(Physics::linecast({0, 0, 0}, {0, 0, 20}, physics::layerBit(2)));
}

TEST(QueryWithoutPhysics, AnswersNothingAndSaysWhy) {
    // This test does not use the fixture, so nothing here adds a physics service to the world. The
    // class-wide calls must then report no hit and a null world instead of failing.
    testing_support::TestWorld tw{worldOptions()};
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, vec3::forward, hit));
    EXPECT_EQ(Physics::world(), nullptr);
}

}  // namespace
}  // namespace physics_test
