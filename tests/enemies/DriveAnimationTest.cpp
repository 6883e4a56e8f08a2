// The enemy tank's road wheels turn with the ground it covers (the model's "Drive" clip) and stand
// still when the tank does.

#include <gtest/gtest.h>

#include <cmath>

#include "game/enemies/DriveAnimation.h"
#include "platform/core/SceneObject.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using testing_support::TestWorld;

// The turn of a wheel about its axle, in degrees (0..360): the angle between its rest pose's
// forward and its forward now, signed by which way it went round.
float wheelTurn(const SceneObject& wheel, const engine::Quat& rest) {
    const engine::Quat q = glm::inverse(rest) * wheel.transform().localRotation();
    return std::fmod(glm::degrees(2.f * std::atan2(glm::length(Vec3(q.x, q.y, q.z)), std::abs(q.w))) + 360.f, 360.f);
}

TEST(DriveAnimation, TheTanksWheelsTurnWithTheGroundItCoversAndStandWhenItStands) {
    TestWorld tw(TestWorld::Options::game());
    tw.loadJson(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200],
       "components": [{"type": "BoxCollider", "navigationStatic": true}]}
    ]})");
    SceneObject* tank = tw->instantiate(*tw->templateObject("templates/EnemyTank"), Vec3(0.f), engine::kIdentity);
    ASSERT_NE(tank, nullptr);
    auto* drive = tank->getComponent<game::DriveAnimation>();
    ASSERT_NE(drive, nullptr);
    SceneObject* front = tw->findByPath(tank->path() + "/Hull/TrackL/AxlesL/WheelL5");
    SceneObject* otherSide = tw->findByPath(tank->path() + "/Hull/TrackR/AxlesR/WheelR5");
    ASSERT_NE(front, nullptr);
    ASSERT_NE(otherSide, nullptr);
    tw.step(2);
    const engine::Quat rest = front->transform().localRotation();
    tw.step(30);
    EXPECT_NEAR(wheelTurn(*front, rest), 0.f, 0.5f) << "a standing tank's wheels stand";

    // A quarter of a wheel's turn: a quarter of its circumference, driven in 20 frames.
    const float quarter = drive->metresPerPass / 4.f;
    for (int i = 0; i < 20; ++i) {
        tank->transform().setPosition(tank->transform().position() + tank->transform().forward() * (quarter / 20.f));
        tw.step(1);
    }
    EXPECT_NEAR(drive->speed(), quarter / 20.f / TestWorld::kFrame, 0.05f);
    EXPECT_NEAR(wheelTurn(*front, rest), 90.f, 12.f);
    EXPECT_NEAR(wheelTurn(*otherSide, rest), wheelTurn(*front, rest), 0.5f) << "both sides roll together";
    // The wheel turns about its axle, the tank's x: its axle direction stays where it was.
    const Vec3 axle = front->transform().rotation() * Vec3(0.f, 1.f, 0.f);
    EXPECT_GT(std::abs(glm::dot(axle, tank->transform().right())), 0.99f);

    const float turned = wheelTurn(*front, rest);
    tw.step(30);
    EXPECT_NEAR(wheelTurn(*front, rest), turned, 0.5f) << "stopped: the wheels hold where they stopped";
}

}  // namespace
