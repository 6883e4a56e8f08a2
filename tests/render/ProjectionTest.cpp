// Cameras project without GL: world-to-screen, screen-to-world and which camera is the main one.

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace {

using engine::Vec3;
using engine::Vec4;
using engine::render::Camera;

class ProjectionTest : public ::testing::Test {
protected:
    // The screen size is global. The expected pixels are worked out for 1280 x 720, and the
    // destructor restores it after tests that change it.
    ProjectionTest() { engine::Screen::setSize(1280, 720); }
    ~ProjectionTest() override { engine::Screen::setSize(1280, 720); }

    // The field of view is vertical and in degrees; the default of 60 is the one the table's
    // numbers rest on.
    Camera* makeCamera(const std::string& name, Vec3 position, Vec3 euler, float fov = 60.f) {
        engine::SceneObject* o = tw.make(name);
        o->transform().setPosition(position);
        o->transform().setEulerAngles(euler);
        auto* c = o->addComponent<Camera>();
        c->fieldOfView = fov;
        return c;
    }

    testing_support::TestWorld tw;
};

// One row of the projection table. The viewport is x, y, width and height as fractions of the
// screen, while the expected x and y are pixels of the whole screen, counted from the bottom-left.
struct ProjectionCase {
    const char* name;
    Vec3 cameraPosition;
    Vec3 cameraEuler;
    Vec4 viewport;
    Vec3 world;
    Vec3 expected;  // pixels, and depth in front of the camera
};

// tan(30°) = 0.57735: at 10 m a 60° camera sees 5.7735 m above and below the centre, and
// 5.7735 * 16 / 9 = 10.2640 m to each side on a 1280 x 720 screen.
const ProjectionCase kCases[] = {
    {"centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {0, 0, 10}, {640, 360, 10}},
    {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {0, 5.7735f, 10}, {640, 720, 10}},
    {"bottom edge", {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {0, -5.7735f, 10}, {640, 0, 10}},
    {"right edge", {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {10.2640f, 0, 10}, {1280, 360, 10}},
    {"halfway left and up", {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {-5.1320f, 2.8868f, 10}, {320, 540, 10}},
    {"moved camera", {3, 2, -5}, {0, 0, 0}, {0, 0, 1, 1}, {3, 2, 5}, {640, 360, 10}},
    // Positive yaw turns the view from +Z toward +X; the camera's right is then -Z.
    {"yawed 90: ahead", {0, 0, 0}, {0, 90, 0}, {0, 0, 1, 1}, {10, 0, 0}, {640, 360, 10}},
    {"yawed 90: right is -Z", {0, 0, 0}, {0, 90, 0}, {0, 0, 1, 1}, {10, 0, -5.1320f}, {960, 360, 10}},
    // Positive pitch turns the view down.
    {"pitched 90: ahead is below", {0, 10, 0}, {90, 0, 0}, {0, 0, 1, 1}, {0, 0, 0}, {640, 360, 10}},
    {"pitched 90: up is +Z", {0, 10, 0}, {90, 0, 0}, {0, 0, 1, 1}, {0, 0, 2.8868f}, {640, 540, 10}},
    {"rolled 90: up is -X", {0, 0, 0}, {0, 0, 90}, {0, 0, 1, 1}, {-2.8868f, 0, 10}, {640, 540, 10}},
    {"behind has negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {0, 0, -4}, {640, 360, -4}},
    {"right-half viewport", {0, 0, 0}, {0, 0, 0}, {0.5f, 0, 0.5f, 1}, {0, 0, 10}, {960, 360, 10}},
};

// For "halfway left and up", -5.1320 / 10.2640 is half the way to the left edge, so x = 640 - 320
// = 320, and 2.8868 / 5.7735 is half the way to the top, so y = 360 + 180 = 540. The right-half
// viewport starts at 640 and is 640 wide, which puts its centre at 960.
TEST_F(ProjectionTest, WorldToScreenTable) {
    for (const ProjectionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Camera* cam = makeCamera(c.name, c.cameraPosition, c.cameraEuler);
        cam->viewport = c.viewport;
        const Vec3 s = cam->worldToScreen(c.world);
        // The table's lengths are rounded to four decimals, which shifts a pixel by less than
        // 0.01, well inside this tolerance.
        EXPECT_NEAR(s.x, c.expected.x, 0.05f);
        EXPECT_NEAR(s.y, c.expected.y, 0.05f);
        EXPECT_NEAR(s.z, c.expected.z, 1e-3f);
        // Each row takes its camera out again, so cameras don't pile up in the world.
        tw->remove(cam->object());
    }
}

TEST_F(ProjectionTest, ScreenToWorldInvertsTheProjection) {
    Camera* cam = makeCamera("Cam", {1, 2, -3}, {20, 35, 5}, 45.f);
    for (const Vec3 p : {Vec3{0, 0, 5}, Vec3{4, -1, 20}, Vec3{-3, 6, 2}}) {
        const Vec3 screen = cam->worldToScreen(p);
        // The z from worldToScreen() is the depth, and the way back needs it: x and y alone only
        // give a ray, as below.
        const Vec3 back = cam->screenToWorld(screen);
        EXPECT_NEAR(glm::distance(back, p), 0.f, 1e-3f);
        // The ray through the projected point passes through the point itself.
        const engine::render::Ray ray = cam->screenToWorldRay({screen.x, screen.y});
        // The dot product is the distance along the ray to the spot nearest to p, which holds only
        // for a direction of length 1, checked last. That spot equals p only if the ray really
        // passes through it.
        const float along = glm::dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0.f);
        EXPECT_NEAR(glm::distance(ray.at(along), p), 0.f, 1e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    }
}

TEST_F(ProjectionTest, ProjectionFollowsTheScreenSize) {
    Camera* cam = makeCamera("Cam", {0, 0, 0}, {0, 0, 0});
    // Resized after the camera is made, so a size remembered from its creation would fail. The
    // vertical angle stays fixed, so 5.7735 m at 10 m still reaches the top edge, now at 600, and
    // the centre moves to 400.
    engine::Screen::setSize(800, 600);
    const Vec3 s = cam->worldToScreen({0, 5.7735f, 10});
    EXPECT_NEAR(s.x, 400.f, 0.05f);
    EXPECT_NEAR(s.y, 600.f, 0.05f);
    EXPECT_NEAR(cam->aspect(), 800.f / 600.f, 1e-5f);
}

// An untagged camera serves only while no enabled one has the tag. Disabling the component and
// deactivating its object both take a camera out of the choice, and with none left the result is
// null.
TEST_F(ProjectionTest, MainCameraIsTheEnabledTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = makeCamera("First", {0, 0, 0}, {0, 0, 0});
    Camera* tagged = makeCamera("Tagged", {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    tagged->object().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    tagged->setEnabled(true);
    tagged->object().setActive(false);
    EXPECT_EQ(Camera::main(), first);
    first->object().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
