// Aim assistance: choosing the listed enemy nearest the screen centre and drawing the crosshair.

#include <gtest/gtest.h>

#include "game/player/AimAssist.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using game::AimAssist;
using testing_support::TestWorld;

// Sets up a 1280x720 screen with a main camera and a 40x40 crosshair on a canvas, then drives one
// AimAssist through it. One test calls targetIndex() directly on a hand-filled screenTargets list;
// the others step the world and read what the component did to the crosshair, its lock mark and
// its target. A new target reaches the crosshair in the frame after it is chosen, so the tests
// that list an enemy and step the world run two frames before looking.
class AimAssistTest : public ::testing::Test {
protected:
    AimAssistTest() {
        engine::Screen::setSize(1280, 720);
        SceneObject* cam = tw.make("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<engine::render::Camera>();
        SceneObject* canvas = tw.make("HUD");
        canvas->addComponent<engine::ui::Canvas>();
        SceneObject* cross = tw.make("Crosshair", canvas);
        crossRect = cross->addComponent<engine::ui::RectTransform>();
        crossRect->sizeDelta = {40.f, 40.f};
        auto* image = cross->addComponent<engine::ui::Image>();
        aim = tw.make("Form")->addComponent<AimAssist>();
        aim->aimCrosshair = image;
    }
    SceneObject* enemy(const std::string& name, Vec3 at) {
        SceneObject* e = tw.make(name);
        e->setTag("Enemy");
        e->transform().setPosition(at);
        return e;
    }

    TestWorld tw{TestWorld::Options::game()};
    AimAssist* aim = nullptr;
    engine::ui::RectTransform* crossRect = nullptr;
};

TEST_F(AimAssistTest, TheEntryNearestTheCentreWinsAndTiesGoToTheLaterOne) {
    struct Case {
        const char* name;
        std::vector<Vec3> positions;
        int expected;
    };
    const Case cases[] = {
        {"nearest the centre", {{5.f, 0.f, 20.f}, {1.f, 0.f, 20.f}, {-4.f, 0.f, 20.f}}, 1},
        {"mirror images tie: the later entry", {{3.f, 0.f, 20.f}, {-3.f, 0.f, 20.f}}, 1},
        {"three at the same distance: the last", {{0.f, 2.f, 20.f}, {2.f, 0.f, 20.f}, {-2.f, 0.f, 20.f}}, 2},
        {"one entry", {{8.f, 3.f, 20.f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Enemies from earlier rows stay in the world, so the list is emptied for each row: the
        // expected value is an index into this row's entries alone.
        aim->screenTargets.clear();
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            aim->screenTargets.emplace_back(enemy("E" + std::to_string(i), c.positions[i]));
        }
        // In the first row the entries lie 5, 1 and 4 units sideways at the same depth, so index 1
        // wins; in the third all lie 2 units off, and the last, index 2, wins.
        EXPECT_EQ(aim->targetIndex(), c.expected);
    }
}

TEST_F(AimAssistTest, WithoutATargetAGroundFormHidesTheCrosshairAndTheShipCentresIt) {
    tw.step();
    EXPECT_FALSE(crossRect->object().activeSelf()) << "ground form";

    aim->isShip = true;
    // The step above switched the crosshair off. It is turned on and moved off centre by hand, so
    // the next step shows that a ship leaves it on and brings it back to zero.
    crossRect->object().setActive(true);
    crossRect->anchoredPosition = {200.f, -90.f};
    tw.step();
    EXPECT_TRUE(crossRect->object().activeSelf());
    EXPECT_EQ(crossRect->anchoredPosition, engine::Vec2(0.f));
}

TEST_F(AimAssistTest, TheCrosshairSitsOverTheChosenTarget) {
    SceneObject* e = enemy("Robot", {4.f, 1.f, 20.f});
    aim->uiOffset = {0.f, 1.f};
    aim->screenTargets.emplace_back(e);
    tw.step(2);  // chosen in the first frame, drawn in the next
    ASSERT_EQ(aim->target.get(), e);
    EXPECT_TRUE(crossRect->object().activeSelf());
    // uiOffset counts in world units and is added before projection: the enemy at height 1 plus an
    // offset of 1 gives the point at height 2.
    const Vec3 expected = engine::render::Camera::main()->worldToScreen({4.f, 2.f, 20.f});
    EXPECT_NEAR(crossRect->screenPosition().x, expected.x, 0.5f);
    EXPECT_NEAR(crossRect->screenPosition().y, expected.y, 0.5f);
}

TEST_F(AimAssistTest, TheCrosshairShowsTheLockWhileATargetIsChosenAndOnlyThen) {
    SceneObject* mark = tw.make("Lock", &crossRect->object());
    aim->lockMark = mark;
    mark->setActive(false);
    tw.step(2);
    EXPECT_FALSE(mark->activeSelf()) << "nothing in the aim cone";
    SceneObject* e = enemy("Robot", {1.f, 1.f, 20.f});
    aim->screenTargets.emplace_back(e);
    tw.step(2);
    ASSERT_EQ(aim->target.get(), e);
    EXPECT_TRUE(mark->activeSelf()) << "the rockets and missiles home on it: the crosshair says so";
    // The list and the chosen target are dropped together, so neither can keep the lock lit.
    aim->screenTargets.clear();
    aim->target.reset();
    tw.step(2);
    EXPECT_FALSE(mark->activeSelf());
}

}  // namespace
