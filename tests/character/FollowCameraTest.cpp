// The ground forms' follow camera: behind and above its target, and in front of a wall between them.

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/packages/character/FollowCamera.h"
#include "platform/packages/character/Health.h"
#include "platform/packages/minimap/MinimapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using namespace engine::physics;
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

TEST(FollowCameraTest, WithSolidObstaclesPolesAndPropsPullTheCameraInButCharactersDoNot) {
    struct Case {
        const char* name;
        Vec3 at;  // where the obstacle stands; the camera sits 4 m behind the look point (0, 1, 0)
        Vec3 size;
        bool body;       // the obstacle is a character (it has a Health)
        float expected;  // distance from the look point
    };
    const Case cases[] = {
        {"a pole on the line", {0.f, 1.f, -2.5f}, {0.2f, 6.f, 0.2f}, false, 2.4f - FollowCamera::kObstacleMargin},
        {"a pole just beside the line",
         {0.25f, 1.f, -2.5f},
         {0.2f, 6.f, 0.2f},
         false,
         2.4f - FollowCamera::kObstacleMargin},
        {"an untagged crate", {0.f, 0.8f, -3.f}, {1.f, 1.f, 1.f}, false, 2.5f - FollowCamera::kObstacleMargin},
        {"an enemy walking by", {0.f, 1.f, -2.5f}, {0.8f, 2.f, 0.8f}, true, 4.f},
        {"a pole well beside it", {1.5f, 1.f, -2.5f}, {0.2f, 6.f, 0.2f}, false, 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
        SceneObject* target = tw.make("Target");
        SceneObject* thing = tw.make("Thing");
        thing->transform().setPosition(c.at);
        thing->addComponent<BoxCollider>()->size = c.size;
        if (c.body) thing->addComponent<engine::character::Health>();
        auto* cam = tw.make("Cam")->addComponent<FollowCamera>();
        cam->target = target;
        cam->distance = 4.f;
        cam->height = 1.f;
        cam->lookHeight = 1.f;
        cam->solidObstacles = true;
        tw.step(3);
        EXPECT_NEAR(engine::distance(cam->transform().position(), Vec3(0.f, 1.f, 0.f)), c.expected, 1e-3f);
    }
}

TEST(FollowCameraTest, TheNearestEnemyBesideThePlayerIsSwungIntoViewAndTheViewComesBackWhenItIsGone) {
    testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
    SceneObject* target = tw.make("Target");
    SceneObject* camObject = tw.make("Cam");
    auto* lens = camObject->addComponent<engine::render::Camera>();
    auto* cam = camObject->addComponent<FollowCamera>();
    cam->target = target;
    cam->frameTag = "Enemy";
    auto enemyAt = [&](const char* name, Vec3 at, bool marked) {
        SceneObject* e = tw.make(name);
        e->setTag("Enemy");
        e->transform().setPosition(at);
        e->addComponent<engine::character::Health>();
        if (marked) e->addComponent<engine::minimap::MinimapMarker>();
        return e;
    };
    // Beside the player, off the view to the right; traffic (no minimap mark) nearer on the left.
    SceneObject* enemy = enemyAt("Enemy", {6.f, 0.f, 0.5f}, true);
    enemyAt("Traffic", {-4.f, 0.f, 0.f}, false);
    tw.advance(3.0);
    EXPECT_GT(cam->frameOffset(), 5.f) << "swung toward the enemy on the right, not the traffic";
    const Vec3 seen = lens->worldToScreen(enemy->transform().position());
    EXPECT_GT(seen.z, 0.f);
    EXPECT_GE(seen.x, 0.f);
    EXPECT_LE(seen.x, static_cast<float>(engine::Screen::width()));
    const Vec3 player = lens->worldToScreen(target->transform().position());
    EXPECT_GT(player.x, 0.f) << "the player stays in view";
    EXPECT_LT(player.x, static_cast<float>(engine::Screen::width()));

    engine::character::findHealth(*enemy)->takeDamage(1000.f);
    tw.advance(3.0);
    EXPECT_NEAR(cam->frameOffset(), 0.f, 0.5f) << "a dead enemy is not framed";
}

}  // namespace
