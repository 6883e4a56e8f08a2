/*
 * Checks the rotation, interpolation and random helpers against values worked out by hand.
 * Rotations are compared by what they do to a vector or as quaternions, because different Euler
 * angles can describe the same turn. The random tests run equally seeded generators side by side
 * and check the bounds of each kind of range.
 */
#include <gtest/gtest.h>

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"

namespace {

using engine::Vec3;

// The tolerance is absolute and applies to each component, which suits the unit vectors compared
// here.
void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct RotationCase {
    Vec3 euler;
    Vec3 forward;  // where +Z ends up
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, EulerAnglesTurnTheNoseByTheLeftHandRule) {
    const auto& c = GetParam();
    expectNear(engine::euler(c.euler) * engine::vec3::forward, c.forward);
}

// The last case shows the order: pitching by 45 takes +Z to (0, -0.7071, 0.7071), and the yaw of
// 90 then turns the z part into x. Yaw before pitch would give another result.
INSTANTIATE_TEST_SUITE_P(Cases, RotationTest,
                         ::testing::Values(RotationCase{{0, 90, 0}, {1, 0, 0}},    // yaw right
                                           RotationCase{{0, -90, 0}, {-1, 0, 0}},  // yaw left
                                           RotationCase{{90, 0, 0}, {0, -1, 0}},   // pitch down
                                           RotationCase{{-90, 0, 0}, {0, 1, 0}},   // pitch up
                                           RotationCase{{0, 0, 45}, {0, 0, 1}},    // roll keeps the nose
                                           RotationCase{{45, 90, 0}, {0.7071f, -0.7071f, 0}}));

// The angles may come back changed, for instance -45 as 315, so each is checked for its range and
// the rotation for equality.
TEST(MathTest, EulerAnglesRoundTripIntoZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {-30, -45, 15}, {0, 270, 0}, {80, 350, 5}};
    for (const Vec3& e : cases) {
        const Vec3 back = engine::eulerAngles(engine::euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        const engine::Quat q1 = engine::euler(e);
        const engine::Quat q2 = engine::euler(back);
        // q and -q are the same rotation, so a dot product of -1 is as good as 1.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(MathTest, LerpAngleTakesTheShorterArcAndClamps) {
    // From 350 to 10 the short way is +20, and half of it gives 360; from 10 to 350 it is -20,
    // which gives 0.
    EXPECT_FLOAT_EQ(engine::lerpAngle(350.f, 10.f, 0.5f), 360.f);  // not wrapped
    EXPECT_FLOAT_EQ(engine::lerpAngle(10.f, 350.f, 0.5f), 0.f);
    EXPECT_FLOAT_EQ(engine::lerpAngle(0.f, 90.f, 2.f), 90.f);
    EXPECT_FLOAT_EQ(engine::lerp(0.f, 10.f, -1.f), 0.f);
}

TEST(MathTest, LookRotationAndAngle) {
    expectNear(engine::lookRotation({1, 0, 0}) * engine::vec3::forward, {1, 0, 0});
    expectNear(engine::lookRotation({0, 1, 0}) * engine::vec3::forward, {0, 1, 0});  // straight up stays defined
    EXPECT_NEAR(engine::angle(Vec3{1, 0, 0}, Vec3{0, 0, 1}), 90.f, 1e-4f);
    // A vector without length has no direction; the answer is 0 and not NaN.
    EXPECT_FLOAT_EQ(engine::angle(Vec3{0, 0, 0}, Vec3{0, 0, 1}), 0.f);
    EXPECT_TRUE(engine::approximately(1.f, 1.f + 1e-7f));
    EXPECT_FALSE(engine::approximately(1.f, 1.001f));
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.range(3, 7);
        EXPECT_EQ(x, b.range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        differs = differs || x != c.range(3, 7);
        const float f = a.range(-2.f, 2.f);
        // b and c make the same draws as a, even where the result is dropped, so the three
        // sequences stay in step.
        b.range(-2.f, 2.f);
        c.range(-2.f, 2.f);
        EXPECT_GE(f, -2.f);
        EXPECT_LE(f, 2.f);
        EXPECT_LE(glm::length(a.insideUnitSphere()), 1.f);
        b.insideUnitSphere();
        c.insideUnitSphere();
    }
    EXPECT_TRUE(differs);
    // An empty integer range answers its lower bound, although the upper bound is otherwise
    // excluded.
    EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
