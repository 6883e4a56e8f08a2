// Rect layout: anchors, pivot, anchored position and size, scaled from 1280 x 720 to the screen.

#include <cmath>

#include "ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;
using engine::ui::Rect;

// Compares the four edges separately with non-fatal checks, so one failure still reports the
// others. The tolerance absorbs float rounding from scaling.
void expectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// The size is added to the span between the anchors, and the pivot is the point of the rectangle
// that position moves. With both anchors at the top right (1280, 720) and position -10, -10, the
// pivot lands on (1270, 710); a 100 x 50 rectangle with its pivot at the top right then starts at
// (1170, 660).
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    // Expected rectangle in canvas units (= pixels at 1280 x 720); at 1920 x 1080 every value is 1.5 times.
    Vec2 min, max;
};

// Where the anchors differ, a negative size insets: 1280 - 40 = 1240 wide, centred on 640, gives
// 20..1260. The top bar has no vertical span, so its 80 is the full height, and its pivot at y = 1
// makes it hang from 720 down to 640.
const LayoutCase kCases[] = {
    {"centred fixed size",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.f, 0.f},
     {200.f, 100.f},
     {540.f, 310.f},
     {740.f, 410.f}},
    {"centred, moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100.f, -50.f},
     {200.f, 100.f},
     {640.f, 260.f},
     {840.f, 360.f}},
    {"bottom-left corner",
     {0.f, 0.f},
     {0.f, 0.f},
     {0.f, 0.f},
     {10.f, 20.f},
     {100.f, 50.f},
     {10.f, 20.f},
     {110.f, 70.f}},
    {"top-right corner, pivot top-right",
     {1.f, 1.f},
     {1.f, 1.f},
     {1.f, 1.f},
     {-10.f, -10.f},
     {100.f, 50.f},
     {1170.f, 660.f},
     {1270.f, 710.f}},
    {"pivot at bottom-left of a centred anchor",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.f, 0.f},
     {0.f, 0.f},
     {100.f, 100.f},
     {640.f, 360.f},
     {740.f, 460.f}},
    {"stretched, inset by 20",
     {0.f, 0.f},
     {1.f, 1.f},
     {0.5f, 0.5f},
     {0.f, 0.f},
     {-40.f, -40.f},
     {20.f, 20.f},
     {1260.f, 700.f}},
    {"top bar, stretched across",
     {0.f, 1.f},
     {1.f, 1.f},
     {0.5f, 1.f},
     {0.f, 0.f},
     {0.f, 80.f},
     {0.f, 640.f},
     {1280.f, 720.f}},
    {"left half, stretched down",
     {0.f, 0.f},
     {0.5f, 1.f},
     {0.5f, 0.5f},
     {0.f, 0.f},
     {0.f, 0.f},
     {0.f, 0.f},
     {640.f, 720.f}},
};

class LayoutTest : public UiFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LayoutTest, AnchorsAndPivotPlaceTheRectAtBothScreenSizes) {
    // The parameter is the screen height and selects the matching width and scale.
    const float scale = GetParam() == 1080 ? 1.5f : 1.f;
    engine::Screen::setSize(GetParam() == 1080 ? 1920 : 1280, GetParam() == 1080 ? 1080 : 720);
    engine::ui::Canvas* canvas = makeCanvas("Canvas");
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto* rt = makeRect(c.name, &canvas->object(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        // rect() is in screen pixels, while size() stays in canvas units: at 1920 x 1080 the first
        // case measures 300 x 150 pixels but still reports a width of 200.
        expectRect(rt->rect(), c.min * scale, c.max * scale);
        EXPECT_NEAR(rt->size().x, c.max.x - c.min.x, 1e-3f);  // canvas units do not change with the screen
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest, ::testing::Values(720, 1080),
                         [](const auto& info) { return info.param == 720 ? "at1280x720" : "at1920x1080"; });

TEST_F(UiFixture, ChildrenLayOutInTheirParentAndObjectsWithoutRectPassItThrough) {
    engine::ui::Canvas* canvas = makeCanvas("Canvas");
    // A panel in the bottom-left quarter, and a child filling its right half.
    auto* panel = makeRect("Panel", &canvas->object(), {0.f, 0.f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    // The child's anchors must resolve against the panel's 640 x 360 area through this group,
    // giving x 320..640.
    engine::SceneObject* group = tw.make("Group", &panel->object());  // no RectTransform
    auto* child = makeRect("Child", group, {0.5f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    expectRect(child->rect(), {320.f, 0.f}, {640.f, 360.f});

    // Local scale applies about the pivot, to the object and its children.
    panel->object().transform().setLocalScale({0.5f, 0.5f, 1.f});
    // The panel's pivot is at (320, 180). Halving its half extents of 320 and 180 gives 160 and 90
    // around that point, and the child's left edge at x = 320 stays put because it lies on the
    // pivot.
    expectRect(panel->rect(), {160.f, 90.f}, {480.f, 270.f});
    expectRect(child->rect(), {320.f, 90.f}, {480.f, 270.f});
}

TEST_F(UiFixture, ScaleFollowsTheMatchBetweenWidthAndHeight) {
    engine::ui::Canvas* canvas = makeCanvas("Canvas");
    // The screen is resized after the canvas is made, so the scale has to follow the current size.
    engine::Screen::setSize(2560, 1080);  // width ratio 2, height ratio 1.5
    // The two ratios are blended as powers, not averaged: at 0.5 the result is sqrt(2 * 1.5),
    // about 1.732, where a plain mean would give 1.75.
    struct Case {
        float match, scale;
    } cases[] = {{0.f, 2.f}, {1.f, 1.5f}, {0.5f, std::sqrt(3.f)}};
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << "match " << c.match;
        // Whatever the scale, the root must still cover the whole screen in pixels.
        const Rect root = canvas->rootPlacement().screen();
        expectRect(root, {0.f, 0.f}, {2560.f, 1080.f});
    }
}

TEST_F(UiFixture, ScreenPositionPutsThePivotOnAScreenPoint) {
    // How a crosshair follows a projected enemy: whatever its anchors, its pivot lands on the point.
    engine::Screen::setSize(1920, 1080);
    engine::ui::Canvas* canvas = makeCanvas("Canvas");
    // The panel is inset by 50 units, or 75 pixels, so the cross's anchor at its bottom-right
    // corner lies at (1845, 75). Reaching (300, 700) takes an offset of -1545 by 625 pixels, which
    // is -1030 by about 416.7 canvas units; skipping the parent or the scale would miss the point.
    auto* panel =
        makeRect("Panel", &canvas->object(), {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-100.f, -100.f});
    auto* cross = makeRect("Cross", &panel->object(), {1.f, 0.f}, {1.f, 0.f}, {0.5f, 0.5f}, {0.f, 0.f}, {64.f, 64.f});
    cross->setScreenPosition({300.f, 700.f});
    EXPECT_NEAR(cross->screenPosition().x, 300.f, 1e-3f);
    EXPECT_NEAR(cross->screenPosition().y, 700.f, 1e-3f);
    expectRect(cross->rect(), {252.f, 652.f}, {348.f, 748.f});  // 64 canvas units = 96 pixels
}

}  // namespace
}  // namespace ui_test
