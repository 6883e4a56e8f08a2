// The ground forms' follow camera: behind and above its target, and in front of a wall between them.

#include <gtest/gtest.h>

#include "platform/packages/character/FollowCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using engine::character::FollowCamera;

TEST(FollowCameraTest, AWallWithTheObstacleTagPullsTheCameraIn) {
    struct Case {
        const char* name;
        const char* wallTag;      // tag of the box 3 m behind the look point, or null for none
        const char* obstacleTag;  // the camera's setting
        bool trigger;             // a trigger sphere stands in front of the box as well
        float expected;           // distance from the look point
    };
    // distance 4 and height = lookHeight: the camera sits level with the look point, 4 m behind.
    const Case cases[] = {
        {"open ground", nullptr, "Wall", false, 4.f},
        {"wall", "Wall", "Wall", false, 3.f - FollowCamera::kObstacleMargin},
        {"wall behind a trigger", "Wall", "Wall", true, 3.f - FollowCamera::kObstacleMargin},
        {"other tag", "Rock", "Wall", false, 4.f},
        {"no obstacle tag", "Wall", "", false, 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
        SceneObject* target = tw.make("Target");
        if (c.wallTag) {
            SceneObject* wall = tw.make("Obstacle");
            wall->setTag(c.wallTag);
            wall->transform().setPosition({0.f, 1.f, -3.5f});  // its near face 3 m behind the target
            wall->addComponent<BoxCollider>()->size = {10.f, 10.f, 1.f};
        }
        if (c.trigger) {
            SceneObject* zone = tw.make("Zone");
            zone->transform().setPosition({0.f, 1.f, -2.f});
            auto* sphere = zone->addComponent<SphereCollider>();
            sphere->isTrigger = true;
            sphere->radius = 0.5f;
        }
        auto* cam = tw.make("Cam")->addComponent<FollowCamera>();
        cam->target = target;
        cam->distance = 4.f;
        cam->height = 1.f;
        cam->lookHeight = 1.f;
        cam->obstacleTag = c.obstacleTag;
        tw.step(3);
        const Vec3 look{0.f, 1.f, 0.f};
        EXPECT_NEAR(engine::distance(cam->transform().position(), look), c.expected, 1e-3f);
        EXPECT_NEAR(cam->transform().position().x, 0.f, 1e-4f);
    }
}

}  // namespace
