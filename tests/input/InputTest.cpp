/*
 * Feeds the input service hand-made SDL events, virtual keys and axes, and scripted pointers, and
 * checks what game code would read back. Events are handed in between frames; world.step() then
 * runs a frame, after which keys, axes and pointers show the new state and their one-frame edges.
 * The order of sends and steps is therefore the substance of a test: two events before one step
 * share a frame. The gamepad tests take a longer way, through a virtual SDL device and SDL's own
 * event queue, into the same handler. The last test reads the input through a component that moves
 * an object.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/input/AxisMover.h"
#include "platform/input/Input.h"
#include "platform/input/register.h"
#include "support/TestWorld.h"

using engine::Vec2;
using engine::input::Input;
using engine::input::Pointer;
using testing_support::TestWorld;

namespace {

// The repeat flag marks the extra key-down events a system sends while a key is held.
SDL_Event keyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    // The key symbol stays 0, so the tests rely on the scancode, the position of the key and not
    // its letter in some layout.
    e.key.keysym.scancode = code;
    return e;
}

// Coordinates are SDL's: pixels from the top left corner, so y = 0 is the top row.
SDL_Event mouseButton(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The last argument is a mask such as SDL_BUTTON_LMASK, not a button number, and 0 means that no
// button is held. The deltas are set apart from the position; SDL does not derive them here.
SDL_Event mouseMotion(int x, int y, int dx, int dy, Uint32 buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.state = buttons;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Input needs no designer data, so the world runs on an empty assets folder.
struct EmptyAssets {
    // The folder lives exactly as long as this object, so whatever reads from it has to be
    // destroyed first.
    EmptyAssets() : dir(TestWorld::makeTempDir("velstrand-input-assets")) {}
    ~EmptyAssets() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Fixture with a world on an empty assets folder and the input service added to it. Nothing
// reaches the service until a test sends it, and frames pass only when the test steps the world.
class InputTest : public ::testing::Test {
protected:
    InputTest()
        : world(TestWorld::Options{.assetsDir = assets.dir}), input(world->addService(std::make_unique<Input>())) {}

    void send(const SDL_Event& e) { input.handleEvent(&e); }
    void press(SDL_Scancode code) { send(keyEvent(code, true)); }
    void release(SDL_Scancode code) { send(keyEvent(code, false)); }

    // The order of these three members matters. They are initialised from top to bottom, as the
    // world needs the folder's path and the reference needs the world, and destroyed in reverse,
    // so the folder goes after the world.
    EmptyAssets assets;
    TestWorld world;
    // A reference only: the service was handed to the world in a unique_ptr, so it must not be
    // used after the world has gone.
    Input& input;
};

// ---------------------------------------------------------------- keyboard

struct KeyCase {
    SDL_Scancode code;
    const char* virtualKey;  // null: an axis case
    const char* axis;
    // The axis reading while the key is held; unused in the cases with a virtual key.
    float value;
};

TEST_F(InputTest, KeyboardProducesTheVirtualKeysAndAxesOfTheTouchControls) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_LEFT, nullptr, "Horizontal", -1.f},
        {SDL_SCANCODE_A, nullptr, "Horizontal", -1.f},
        {SDL_SCANCODE_RIGHT, nullptr, "Horizontal", 1.f},
        {SDL_SCANCODE_D, nullptr, "Horizontal", 1.f},
        {SDL_SCANCODE_UP, nullptr, "Vertical", 1.f},
        {SDL_SCANCODE_W, nullptr, "Vertical", 1.f},
        {SDL_SCANCODE_DOWN, nullptr, "Vertical", -1.f},
        {SDL_SCANCODE_S, nullptr, "Vertical", -1.f},
        {SDL_SCANCODE_K, "K", nullptr, 0.f},
        {SDL_SCANCODE_H, "H", nullptr, 0.f},
        {SDL_SCANCODE_L, "L", nullptr, 0.f},
        {SDL_SCANCODE_U, "U", nullptr, 0.f},
        {SDL_SCANCODE_I, "I", nullptr, 0.f},
        {SDL_SCANCODE_ESCAPE, "Pause", nullptr, 0.f},
    };
    // Each case takes three frames: pressed, still held, released. The release also clears the way
    // for the next case; a LEFT left down would cancel the RIGHT that follows.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        press(c.code);
        world.step();
        if (c.virtualKey) {
            EXPECT_TRUE(input.getKey(c.virtualKey));
            EXPECT_TRUE(input.getKeyDown(c.virtualKey));
        } else {
            EXPECT_FLOAT_EQ(input.getAxis(c.axis), c.value);
        }
        world.step();
        if (c.virtualKey) {
            EXPECT_TRUE(input.getKey(c.virtualKey));
            EXPECT_FALSE(input.getKeyDown(c.virtualKey)) << "a held key is down in one frame only";
        }
        release(c.code);
        world.step();
        if (c.virtualKey) {
            EXPECT_FALSE(input.getKey(c.virtualKey));
            EXPECT_TRUE(input.getKeyUp(c.virtualKey));
        } else {
            EXPECT_FLOAT_EQ(input.getAxis(c.axis), 0.f);
        }
    }
}

// The keys of an axis are summed and then clamped. LEFT and D give -1 + 1 = 0; LEFT and A give -2,
// which reads as -1.
TEST_F(InputTest, OppositeKeysCancelAndSameDirectionKeysClamp) {
    press(SDL_SCANCODE_LEFT);
    press(SDL_SCANCODE_D);
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.f);
    release(SDL_SCANCODE_D);
    press(SDL_SCANCODE_A);
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -1.f);
    // With LEFT gone the sum is -1 from A alone. Setting the axis to 0 on a key-up, instead of
    // summing the held keys, would fail here.
    release(SDL_SCANCODE_LEFT);
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -1.f) << "A still holds the axis";
}

TEST_F(InputTest, TapBetweenFramesIsSeenOnceAndRepeatsAreIgnored) {
    press(SDL_SCANCODE_K);
    // Both events arrive before the frame, so the frame has to show both edges although the key is
    // no longer held. Comparing only the held state of two frames would miss the tap.
    release(SDL_SCANCODE_K);
    world.step();
    EXPECT_TRUE(input.getKeyDown("K"));
    EXPECT_TRUE(input.getKeyUp("K"));
    EXPECT_FALSE(input.getKey("K"));
    world.step();
    EXPECT_FALSE(input.getKeyDown("K"));
    EXPECT_FALSE(input.getKeyUp("K"));

    press(SDL_SCANCODE_K);
    world.step();
    // The key is already held, so the repeat must neither make a second down edge nor end the
    // hold.
    send(keyEvent(SDL_SCANCODE_K, true, /*repeat*/ true));
    world.step();
    EXPECT_FALSE(input.getKeyDown("K"));
    EXPECT_TRUE(input.getKey("K"));
}

TEST_F(InputTest, FocusLossReleasesHeldKeys) {
    press(SDL_SCANCODE_L);
    world.step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up is sent for L: the focus event alone has to release it, with the same up edge as a
    // real release.
    send(e);
    world.step();
    EXPECT_FALSE(input.getKey("L"));
    EXPECT_TRUE(input.getKeyUp("L"));
}

TEST_F(InputTest, PhysicalKeysAreReadByName) {
    press(SDL_SCANCODE_Q);
    world.step();
    EXPECT_TRUE(input.getPhysicalKey("Q"));
    EXPECT_FALSE(input.getPhysicalKey("E"));
    // An unknown key name reads as not held; it is no error.
    EXPECT_FALSE(input.getPhysicalKey("NoSuchKey"));
    EXPECT_FALSE(input.getKey("Q")) << "Q is no virtual key";
}

// ---------------------------------------------------------------- virtual sources

TEST_F(InputTest, SourcesAddUpAndClampExceptMouseAxes) {
    // The sources add up to 0.6 + 0.3 = 0.9. The RIGHT key then brings the sum to 1.9, which is
    // clamped to 1.
    input.setVirtualAxis("joystick", "Horizontal", 0.6f);
    input.setVirtualAxis("bot", "Horizontal", 0.3f);
    world.step();
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.9f, 1e-6);
    press(SDL_SCANCODE_RIGHT);
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.f);
    // Mouse axes carry an amount of movement, not a stick position, so 2.5 + 1.5 stays 4. No frame
    // is stepped before the reading: a virtual axis counts as soon as it is set.
    input.setVirtualAxis("drag", "Mouse X", 2.5f);
    input.setVirtualAxis("bot", "Mouse X", 1.5f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 4.f);
    // Clearing takes away just the share of the named source, and the 2.5 of "drag" remains.
    input.clearSource("bot");
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(input.getAxis("Unknown axis"), 0.f);
}

// A key is held while at least one source holds it. The up edge belongs to the last release, so
// the first one must not show it.
TEST_F(InputTest, KeyHeldByTwoSourcesStaysHeldUntilBothRelease) {
    input.setVirtualKey("touch", "K", true);
    press(SDL_SCANCODE_K);
    world.step();
    input.setVirtualKey("touch", "K", false);
    world.step();
    EXPECT_TRUE(input.getKey("K"));
    EXPECT_FALSE(input.getKeyUp("K"));
    release(SDL_SCANCODE_K);
    world.step();
    EXPECT_FALSE(input.getKey("K"));
    EXPECT_TRUE(input.getKeyUp("K"));
}

// Presses a key from its update, as a touch button or the bot does in the middle of a frame.
struct Presser : engine::Component {
    Input* input = nullptr;
    bool pressNow = false;
    void onUpdate() override {
        if (pressNow) input->setVirtualKey("bot", "Fire1", true);
        // Makes the press a one-off. The key itself stays held, as nothing here releases it.
        pressNow = false;
    }
};
// Reads in the late update, which comes after the updates of the same frame, so it sees a press
// made by the Presser in that very frame whichever object was created first.
struct Watcher : engine::Component {
    Input* input = nullptr;
    std::vector<bool> downs;
    void onLateUpdate() override { downs.push_back(input->getKeyDown("Fire1")); }
};

TEST_F(InputTest, KeyPressedDuringAFrameIsDownForTheRestOfThatFrameOnly) {
    auto* presser = world.makeWith<Presser>("presser");
    auto* watcher = world.makeWith<Watcher>("watcher");
    presser->input = watcher->input = &input;
    world.step();
    presser->pressNow = true;
    world.step(3);
    // One entry per frame: the first is from the step before the press was armed, then come the
    // frame of the press and two frames in which the key is merely held.
    EXPECT_EQ(watcher->downs, (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(input.getKey("Fire1"));
}

// ---------------------------------------------------------------- mouse and pointers

TEST_F(InputTest, MouseDragTurnsAndWheelZoomsForOneFrame) {
    send(mouseMotion(100, 100, 30, 5, 0));
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.f) << "moving without a button is no drag";
    // Two motions before one frame are summed: 30 + 20 = 50 pixels read as 5, so a pixel counts
    // 0.1. The earlier motion, without a button, adds nothing.
    send(mouseMotion(130, 100, 30, 0, SDL_BUTTON_LMASK));
    send(mouseMotion(150, 100, 20, 0, SDL_BUTTON_LMASK));
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 5.f);
    // A frame without motion brings the axis back to 0; otherwise the view would go on turning
    // after the drag.
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.f);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Two notches read as 0.2, so one notch counts 0.1.
    wheel.wheel.y = 2;
    send(wheel);
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.2f);
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.f);
}

TEST_F(InputTest, MousePointerUsesBottomLeftOriginAndReportsClickEdges) {
    send(mouseButton(10, 0, true));
    world.step();
    ASSERT_EQ(input.pointers().size(), 1u);
    // This is a copy, which does not follow the service, so it is read anew after the later steps.
    Pointer p = input.pointers()[0];
    EXPECT_EQ(p.id, -1);
    // The y axis is flipped: SDL's top row 0 becomes height - 1, the highest row when counting
    // from the bottom.
    EXPECT_EQ(p.position, Vec2(10.f, static_cast<float>(engine::Screen::height() - 1)));
    EXPECT_TRUE(p.down && p.pressed && !p.released);
    EXPECT_EQ(input.mousePosition(), p.position);
    send(mouseButton(10, 0, false));
    world.step();
    p = input.pointers()[0];
    EXPECT_TRUE(!p.down && !p.pressed && p.released);
    world.step();
    p = input.pointers()[0];
    EXPECT_TRUE(!p.down && !p.pressed && !p.released) << "the mouse stays listed for hovering";
}

// Press and release fall into one frame, so both edges show while down is already false. Unlike
// the mouse, a scripted pointer leaves the list in the next frame.
TEST_F(InputTest, ScriptedTapShowsOnePressAndOneReleaseThenGoes) {
    input.scriptPointer(100, {200.f, 300.f}, true);
    input.scriptPointer(100, {200.f, 300.f}, false);
    world.step();
    ASSERT_EQ(input.pointers().size(), 1u);
    const Pointer p = input.pointers()[0];
    EXPECT_EQ(p.id, 100);
    EXPECT_EQ(p.position, Vec2(200.f, 300.f));
    EXPECT_TRUE(p.pressed && p.released && !p.down);
    world.step();
    EXPECT_TRUE(input.pointers().empty());
}

TEST_F(InputTest, ScriptedHoldMovesAndReleases) {
    input.scriptPointer(7, {1.f, 2.f}, true);
    world.step();
    // The same id, still down, is a move: the position changes and there is no second press edge.
    input.scriptPointer(7, {5.f, 6.f}, true);
    world.step();
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_TRUE(input.pointers()[0].down);
    EXPECT_FALSE(input.pointers()[0].pressed);
    EXPECT_EQ(input.pointers()[0].position, Vec2(5.f, 6.f));
    input.scriptPointer(7, {5.f, 6.f}, false);
    world.step();
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_TRUE(input.pointers()[0].released);
}

TEST_F(InputTest, FingersGetSmallIdsAndScreenPositions) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // SDL's ids 501 and 502 become 0 and 1 in order of touch. The heights are flipped, so 0.25
    // from the top is 0.75 of the height from the bottom, and 1 is 0.
    send(finger(SDL_FINGERDOWN, 501, 0.25f, 0.25f));
    send(finger(SDL_FINGERDOWN, 502, 0.5f, 1.f));
    world.step();
    ASSERT_EQ(input.pointers().size(), 2u);
    EXPECT_EQ(input.pointers()[0].id, 0);
    EXPECT_EQ(input.pointers()[0].position, Vec2(0.25f * w, 0.75f * h));
    EXPECT_EQ(input.pointers()[1].id, 1);
    EXPECT_EQ(input.pointers()[1].position, Vec2(0.5f * w, 0.f));
    send(finger(SDL_FINGERUP, 501, 0.25f, 0.25f));
    // A released pointer is still listed in the frame that reports its release, so a second frame
    // passes before the next finger comes.
    world.step();
    world.step();
    send(finger(SDL_FINGERDOWN, 503, 0.1f, 0.1f));
    world.step();
    ASSERT_EQ(input.pointers().size(), 2u);
    // The new finger takes the free id 0 but stands after the older one, so a position in the list
    // is not an id.
    EXPECT_EQ(input.pointers()[0].id, 1);
    EXPECT_EQ(input.pointers()[1].id, 0) << "a freed finger id is used again";
    EXPECT_TRUE(input.pointers()[1].pressed);
}

// ---------------------------------------------------------------- bindings

TEST_F(InputTest, BindingsAreReadFromThePreferenceStore) {
    world->prefs().setString("input.bind.K", "J, Return");
    // An axis has a binding for each direction, so this changes only the positive side of
    // "Horizontal".
    world->prefs().setString("input.bind.Horizontal.positive", "E");
    world.step();  // the first frame reads the bindings
    // The binding is given back in a tidied form, without the space that the stored text has after
    // the comma.
    EXPECT_EQ(input.keyBinding("K"), "J,Return");
    press(SDL_SCANCODE_K);
    press(SDL_SCANCODE_E);
    world.step();
    EXPECT_FALSE(input.getKey("K")) << "the default key no longer fires";
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.f);
    press(SDL_SCANCODE_RETURN);
    world.step();
    EXPECT_TRUE(input.getKey("K"));
}

TEST_F(InputTest, BindKeyStoresTheBindingAndUnknownNamesAreLogged) {
    // Lets the first frame's reading of the preferences pass, so that what follows is the work of
    // bindKey alone.
    world.step();
    // The unknown name is dropped from the binding in use but kept in the stored text, so the two
    // checks below differ on purpose.
    input.bindKey(world->prefs(), "H", "G,Nonsense");
    EXPECT_EQ(world->prefs().getString("input.bind.H"), "G,Nonsense");
    EXPECT_EQ(input.keyBinding("H"), "G");
    EXPECT_TRUE(world.log().containsSubstring("unknown key name 'Nonsense' in input.bind.H"));
    press(SDL_SCANCODE_G);
    world.step();
    EXPECT_TRUE(input.getKey("H"));

    // A fresh service reads the stored binding.
    Input other;
    // This service belongs to no world and gets no first frame, so the bindings are loaded by
    // hand.
    other.loadBindings(world->prefs());
    EXPECT_EQ(other.keyBinding("H"), "G");
}

TEST_F(InputTest, EmptyBindingUnbindsTheKey) {
    world->prefs().setString("input.bind.Pause", "");
    world.step();
    press(SDL_SCANCODE_ESCAPE);
    world.step();
    EXPECT_FALSE(input.getKey("Pause"));
    // Escape feeds two virtual keys, "Pause" and "Cancel"; unbinding one leaves the other working.
    EXPECT_TRUE(input.getKey("Cancel"));
}

// ---------------------------------------------------------------- gamepad

// A virtual SDL gamepad stands in for a real one: its state changes come through the event queue
// exactly as a device's would.
class GamepadTest : public InputTest {
protected:
    void SetUp() override {
        SDL_Event first{};
        send(first);  // the first event opens the gamepad subsystem
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // The device gets the full set of controller axes and buttons, so that SDL's controller
        // numbers can serve directly as joystick numbers in button() and axis().
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        // Skipping leaves joystick null. TearDown still runs after a skip and relies on that.
        if (device < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr);
        // Hands the service the event of the new device before a test touches a button.
        pump();
    }
    void TearDown() override {
        // Null after a skipped set-up, and in the test that has already unplugged the pad itself.
        if (!joystick) return;
        // The id has to be taken before the close, after which the handle is no longer valid.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        // SDL detaches by device index, while the id names the opened device, so the index is
        // searched for; it may have changed since the pad was attached.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        // Passes the removal event on, which is what tells the service that the pad has gone.
        pump();
    }
    void pump() {
        // Setting a virtual button or axis only stores its state; this update turns the change
        // into events, which the loop then hands to the service.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) send(e);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        pump();
    }
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, a, value);
        pump();
    }
    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadTest, ButtonsAndSticksFeedTheVirtualKeysAndAxes) {
    const std::pair<SDL_GameControllerButton, const char*> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "K"}, {SDL_CONTROLLER_BUTTON_B, "H"}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "L"},
        {SDL_CONTROLLER_BUTTON_Y, "U"}, {SDL_CONTROLLER_BUTTON_X, "I"}, {SDL_CONTROLLER_BUTTON_START, "Pause"},
    };
    // Each button is let go before the next one, so both edges are seen in frames of their own and
    // no key stays held for the checks below.
    for (const auto& [b, key] : buttons) {
        SCOPED_TRACE(key);
        button(b, true);
        world.step();
        EXPECT_TRUE(input.getKeyDown(key));
        button(b, false);
        world.step();
        EXPECT_TRUE(input.getKeyUp(key));
    }
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL counts a stick's y downwards, so a negative value is up and has to read as +1 on
    // "Vertical".
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.f);
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.f);
    // 3000 of 32767 is about 9 percent of the way, and must read as exactly 0, not as a small
    // drift.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    world.step();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.f);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    world.step();
    EXPECT_GT(input.getAxis("Mouse X"), 0.f) << "the right stick turns like a drag";
    // To SDL a trigger is an axis, yet it has to act as the key "K". Button A was released above,
    // so the trigger alone holds it.
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    world.step();
    EXPECT_TRUE(input.getKey("K"));
}

TEST_F(GamepadTest, UnpluggingReleasesWhatThePadHeld) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    world.step();
    ASSERT_TRUE(input.getKey("K"));
    // Called by hand to unplug the pad with A still down, so no button release is ever set on the
    // device.
    TearDown();
    // The handle is closed by now. Null makes the framework's own TearDown return at once instead
    // of using it again.
    joystick = nullptr;
    world.step();
    EXPECT_FALSE(input.getKey("K"));
}

TEST_F(InputTest, CurrentFindsTheWorldsService) { EXPECT_EQ(Input::current(), &input); }

}  // namespace

namespace {

TEST_F(InputTest, AnAxisMoverWalksAlongTheGroundWhateverItsPitch) {
    engine::input::registerInput();
    engine::SceneObject* cam = world.make("Cam");
    // The pitch of 40 degrees is the point: moving along the view direction would sink the camera,
    // and merely dropping the height would leave 3 * cos 40 = 2.3 units instead of 3.
    cam->transform().setRotation(engine::euler(40.f, 90.f, 0.f));  // looking down and to +X
    auto* mover = cam->addComponent<engine::input::AxisMover>();
    mover->speed = 6.f;
    // A virtual axis keeps its value from frame to frame until it is set again, so one call is
    // enough for the whole half second.
    input.setVirtualAxis("joystick", "Vertical", 1.f);
    world.advance(0.5);
    const engine::Vec3 p = cam->transform().position();
    // 6 units a second for 0.5 seconds make 3; the tolerance leaves room for a frame more or less.
    EXPECT_NEAR(p.x, 3.f, 0.15f);
    EXPECT_NEAR(p.y, 0.f, 1e-4f);
    EXPECT_NEAR(p.z, 0.f, 1e-4f);
    input.setVirtualAxis("joystick", "Vertical", 0.f);
    world.advance(0.5);
    // With the axis at 0 the mover stands still at once, without gliding on.
    EXPECT_NEAR(cam->transform().position().x, p.x, 1e-4f);
}

}  // namespace
