// On-screen controls feeding the input service: touch buttons (with their press binding) and the joystick.

#include "platform/input/Input.h"
#include "platform/input/InputTape.h"
#include "platform/packages/touch/Joystick.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/packages/touch/TouchPad.h"
#include "platform/ui/Button.h"
#include "ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;
using engine::touch::Joystick;
using engine::touch::TouchButton;

class TouchControlsTest : public UiFixture {
protected:
    void SetUp() override { canvas = makeCanvas("Controls"); }

    // Scripts one pointer and runs a frame, so the checks that follow see its effect. Pointers
    // that must change within the same frame go to scriptPointer directly, with a single step
    // after them.
    void touch(int id, Vec2 at, bool down) {
        input->scriptPointer(id, at, down);
        tw.step();
    }

    engine::ui::Canvas* canvas = nullptr;
};

TEST_F(TouchControlsTest, TouchButtonHoldsItsKeyWhileTouched) {
    auto* fire = makeWidget<TouchButton>("Fire", &canvas->object(), {0.f, 0.f}, {100.f, 100.f});
    fire->key = "K";
    touch(100, centre(), true);
    EXPECT_TRUE(input->getKey("K"));
    EXPECT_TRUE(input->getKeyDown("K"));
    // A second frame with the finger still down separates the two queries: getKey stays true,
    // while getKeyDown holds only for the frame of the press.
    tw.step();
    EXPECT_TRUE(input->getKey("K"));
    EXPECT_FALSE(input->getKeyDown("K"));
    touch(100, centre({300.f, 0.f}), false);  // lifted somewhere else: still released
    EXPECT_FALSE(input->getKey("K"));
}

TEST_F(TouchControlsTest, SwitchedOffTouchButtonProducesNoKey) {
    auto* fire = makeWidget<TouchButton>("Fire", &canvas->object(), {0.f, 0.f}, {100.f, 100.f});
    fire->key = "K";

    // Switched off before the press: a tap produces nothing at all.
    fire->setPressBindingEnabled(false);
    touch(100, centre(), true);
    // The button still tracks the finger while its binding is off. That is what lets the key come
    // back further down without a new press.
    EXPECT_TRUE(fire->isHeld());
    EXPECT_FALSE(input->getKey("K"));
    EXPECT_FALSE(input->getKeyDown("K"));
    touch(100, centre(), false);
    EXPECT_FALSE(input->getKeyUp("K"));

    // Switched off while held (the weapon fired and reloads): released at once.
    fire->setPressBindingEnabled(true);
    touch(100, centre(), true);
    ASSERT_TRUE(input->getKey("K"));
    fire->setPressBindingEnabled(false);
    // Checked without a step in between: the key has to drop inside the call, not at the next
    // frame.
    EXPECT_FALSE(input->getKey("K"));
    // The finger is still down, so this frame shows that a held touch does not press the key again
    // while the binding is off.
    tw.step();
    EXPECT_FALSE(input->getKey("K"));

    // Reloaded under a finger that never let go: the key is held again.
    fire->setPressBindingEnabled(true);
    EXPECT_TRUE(input->getKey("K"));
    touch(100, centre(), false);
    EXPECT_FALSE(input->getKey("K"));
}

TEST_F(TouchControlsTest, HidingAHeldTouchButtonReleasesItsKey) {
    auto* up = makeWidget<TouchButton>("Up", &canvas->object(), {0.f, 0.f}, {100.f, 100.f});
    up->key = "U";
    touch(100, centre(), true);
    ASSERT_TRUE(input->getKey("U"));
    // The finger never lifts here, so the release has to come from the deactivation itself, again
    // before any frame runs.
    up->object().setActive(false);
    EXPECT_FALSE(input->getKey("U"));
}

TEST_F(TouchControlsTest, JoystickDeflectionFeedsTheAxesInCanvasUnits) {
    struct Case {
        const char* name;
        int width, height;
        Vec2 drag;  // canvas units from the stick's centre
        float horizontal, vertical;
    };
    // The expected axes are the drag divided by a range of 100 units, with the length held to 1.
    // The drag (300, 400) is 500 long, so it keeps its direction and gives (0.6, 0.8).
    const Case cases[] = {
        {"half right", 1280, 720, {50.f, 0.f}, 0.5f, 0.f},
        {"half right on a larger screen", 1920, 1080, {50.f, 0.f}, 0.5f, 0.f},
        {"full down", 1280, 720, {0.f, -100.f}, 0.f, -1.f},
        {"beyond the range, diagonal", 1280, 720, {300.f, 400.f}, 0.6f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::setSize(c.width, c.height);
        // Pixels per canvas unit, taken from the height: 1080 / 720 = 1.5. A drag of 50 units is
        // then 75 pixels, and the axis must still read 0.5.
        const float scale = static_cast<float>(c.height) / 720.f;
        auto* stick =
            makeRect("Stick", &canvas->object(), {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {200.f, 200.f}, {200.f, 200.f});
        stick->object().addComponent<engine::ui::Image>();
        auto* knob =
            makeRect("Knob", &stick->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {60.f, 60.f});
        auto* joystick = stick->object().addComponent<Joystick>();
        joystick->handle = knob;

        // On the larger screen this is pixel (300, 300).
        const Vec2 centreOnScreen = Vec2{200.f, 200.f} * scale;
        // The press lands one pixel off the centre on purpose. Deflection counts from the stick's
        // centre: measured from the press point, the first case would give 0.49 and miss the
        // tolerance.
        touch(100, centreOnScreen + Vec2{1.f, 0.f}, true);
        touch(100, centreOnScreen + c.drag * scale, true);
        EXPECT_NEAR(input->getAxis("Horizontal"), c.horizontal, 1e-3f);
        EXPECT_NEAR(input->getAxis("Vertical"), c.vertical, 1e-3f);
        // The knob stops at the range as the axes do, at (60, 80) units for the diagonal case.
        EXPECT_NEAR(knob->anchoredPosition.x, c.horizontal * 100.f, 1e-2f);
        EXPECT_NEAR(knob->anchoredPosition.y, c.vertical * 100.f, 1e-2f);

        touch(100, centreOnScreen + c.drag * scale, false);
        EXPECT_EQ(input->getAxis("Horizontal"), 0.f);
        EXPECT_EQ(input->getAxis("Vertical"), 0.f);
        EXPECT_EQ(knob->anchoredPosition, Vec2(0.f, 0.f));
        // Each pass builds another stick in the same place, so the old one is hidden to keep it
        // from taking the next case's touch.
        stick->object().setActive(false);
    }
}

TEST_F(TouchControlsTest, StickAndButtonWorkWithTwoFingersAtOnce) {
    auto* stick = makeWidget<Joystick>("Stick", &canvas->object(), {-400.f, 0.f}, {200.f, 200.f});
    // With this setting the 80 units of upward drag below must leave the vertical axis at exactly
    // 0.
    stick->axes = engine::touch::JoystickAxes::OnlyHorizontal;
    auto* fire = makeWidget<TouchButton>("Fire", &canvas->object(), {400.f, 0.f}, {100.f, 100.f});
    fire->key = "H";
    // Both fingers go down before the one step, so the two widgets are pressed in the same frame.
    input->scriptPointer(100, centre({-400.f, 0.f}), true);
    input->scriptPointer(101, centre({400.f, 0.f}), true);
    tw.step();
    // The finger moves from -400 to -450, which is 50 of 100 units to the left, hence -0.5.
    touch(100, centre({-450.f, 80.f}), true);
    EXPECT_NEAR(input->getAxis("Horizontal"), -0.5f, 1e-3f);
    EXPECT_EQ(input->getAxis("Vertical"), 0.f);
    EXPECT_TRUE(input->getKey("H"));
    // Only finger 101 lifts. Finger 100 gets no new event, and the stick must keep its deflection.
    touch(101, centre({400.f, 0.f}), false);
    EXPECT_FALSE(input->getKey("H"));
    EXPECT_NEAR(input->getAxis("Horizontal"), -0.5f, 1e-3f);
}

TEST_F(TouchControlsTest, TouchPadGivesThisFramesDragOnly) {
    auto* pad = makeWidget<engine::touch::TouchPad>("Look", &canvas->object(), {0.f, 0.f}, {600.f, 600.f});
    pad->sensitivity = 0.1f;
    touch(100, centre(), true);
    EXPECT_EQ(input->getAxis("Mouse X"), 0.f);
    // 30 units of movement times the sensitivity of 0.1 gives 3.
    touch(100, centre({30.f, 0.f}), true);
    EXPECT_NEAR(input->getAxis("Mouse X"), 3.f, 1e-3f);
    // The same position again is a finger at rest: the axis has to fall back to 0 and not repeat
    // the last drag.
    touch(100, centre({30.f, 0.f}), true);
    EXPECT_EQ(input->getAxis("Mouse X"), 0.f);
    // The release comes 20 units back from the last position, and that movement must not count, or
    // the axis would read -2.
    touch(100, centre({10.f, 0.f}), false);
    EXPECT_EQ(input->getAxis("Mouse X"), 0.f);
}

// Finger events as the touch screen sends them: a tap clicks a button, a finger drags the stick while
// another holds a touch button, and a recording keeps each event for the replay.
TEST_F(TouchControlsTest, InjectedFingersWorkTheWidgetsAsATouchScreenDoes) {
    using Phase = engine::input::Input::TouchPhase;
    auto* stick = makeWidget<Joystick>("Stick", &canvas->object(), {-400.f, 0.f}, {200.f, 200.f});
    // Not the 100 units of the other tests: the 40 unit drag below gives 40 / 80 = 0.5.
    stick->movementRange = 80.f;
    auto* fire = makeWidget<TouchButton>("Fire", &canvas->object(), {400.f, 0.f}, {100.f, 100.f});
    fire->key = "K";
    auto* ok = makeWidget<engine::ui::Button>("Ok", &canvas->object(), {0.f, 200.f}, {200.f, 80.f});
    int clicks = 0;
    ok->onClick.addListener([&clicks] { ++clicks; });
    engine::input::InputTape tape;
    // Recording starts before the first finger event, so the count at the end covers all of them.
    input->recordTo(tape);

    input->injectTouch(Phase::Down, 7, centre({0.f, 200.f}));
    tw.step();
    EXPECT_EQ(clicks, 0) << "a click is a press and a release";
    input->injectTouch(Phase::Up, 7, centre({0.f, 200.f}));
    tw.step();
    EXPECT_EQ(clicks, 1);

    input->injectTouch(Phase::Down, 3, centre({-400.f, 0.f}));
    input->injectTouch(Phase::Down, 4, centre({400.f, 0.f}));
    tw.step();
    EXPECT_TRUE(input->getKey("K"));
    // Finger 3 drags while finger 4 stays on the button, so each widget has to follow its own
    // finger id.
    input->injectTouch(Phase::Move, 3, centre({-400.f, 40.f}));
    tw.step();
    EXPECT_NEAR(input->getAxis("Vertical"), 0.5f, 1e-3f);
    EXPECT_NEAR(input->getAxis("Horizontal"), 0.f, 1e-3f);
    input->injectTouch(Phase::Up, 4, centre({400.f, 0.f}));
    input->injectTouch(Phase::Up, 3, centre({-400.f, 40.f}));
    tw.step();
    EXPECT_FALSE(input->getKey("K"));
    EXPECT_EQ(input->getAxis("Vertical"), 0.f);
    EXPECT_EQ(clicks, 1) << "the fingers on the controls clicked nothing";
    input->stopTape();
    // Two events for the tap, two presses, one move and two releases make 7; the frames stepped in
    // between add none.
    EXPECT_EQ(tape.events().size(), 7u);
    for (const auto& e : tape.events()) EXPECT_EQ(e.kind, engine::input::TapeEvent::Kind::Platform);
}

}  // namespace
}  // namespace ui_test
