/*
 * Turns SDL events into device state and tells the Target what changed. handleEvent sorts each
 * event to a handler, which updates the held keys, pad buttons, sticks or mouse buttons and then
 * notifies the target, which reads the state back through the query methods. Mouse drag and wheel
 * motion gather between events until the take methods collect and clear them. Gamepads are opened
 * and closed as SDL announces them, and losing window focus releases keyboard and mouse.
 */
#include "platform/input/EventPump.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/TouchPoints.h"

namespace engine::input {

namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerPressed = 0.5f;

// Maps a stick value past the dead zone back onto the full range and keeps its sign: 0.6 gives
// (0.6 - 0.2) / 0.8 = 0.5, -0.6 gives -0.5, and 1 stays 1.
float deadZone(float v) {
    if (std::fabs(v) < kStickDeadZone) return 0.f;
    // Rescale so the output still starts at 0 just outside the dead zone.
    return std::copysign((std::fabs(v) - kStickDeadZone) / (1.f - kStickDeadZone), v);
}

}  // namespace

// State of one open controller. `handle` is closed by closeGamepad or the pump's destructor, not
// by this struct. `instance` is SDL's id for the connection, which later events carry; it is not
// the device index used for opening.
struct EventPump::Gamepad {
    SDL_GameController* handle = nullptr;
    int instance = -1;
    std::array<bool, KeyBindings::kPadButtons> buttons{};
    Vec2 left{0.f};
    Vec2 right{0.f};
};

EventPump::EventPump(Target& target) : m_target(target) {}

EventPump::~EventPump() {
    // After the window runner has shut SDL down the controllers are already closed.
    if (m_gamepadSubsystem && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (auto& pad : m_gamepads) SDL_GameControllerClose(pad->handle);
        // Pairs with the SDL_InitSubSystem call in handleEvent, after the handles are closed.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// `button` indexes a fixed array without a check, so it must lie in 0 to kPadButtons - 1.
bool EventPump::padHolds(int button) const {
    return std::any_of(m_gamepads.begin(), m_gamepads.end(),
                       [button](const auto& pad) { return pad->buttons[static_cast<std::size_t>(button)]; });
}

// `pad` must be below padCount(). It is a position in the list, which shifts when an earlier pad
// is removed.
Vec2 EventPump::padLeftStick(std::size_t pad) const { return m_gamepads[pad]->left; }

// The sum is not clamped: two pads at full deflection give 2.
Vec2 EventPump::padLook() const {
    Vec2 look{0.f};
    for (const auto& p : m_gamepads) look += p->right;
    return look;
}

bool EventPump::leftMouseHeld() const { return (m_mouseButtons & SDL_BUTTON_LMASK) != 0; }

// Reading clears the total, so a second call in the same frame gets zero; one caller per frame
// should own it.
Vec2 EventPump::takeMouseDelta() {
    const Vec2 delta = m_mouseDelta;
    m_mouseDelta = Vec2(0.f);
    return delta;
}

float EventPump::takeWheelDelta() {
    const float delta = m_wheelDelta;
    m_wheelDelta = 0.f;
    return delta;
}

void EventPump::handleKey(int scancode, bool down) {
    // Scancode 0 is SDL's unknown key, and the upper bound protects the array index.
    if (scancode <= 0 || scancode >= KeyBindings::kScancodes) return;
    // A key taken for a rebinding reaches no binding; its release finds it not held.
    if (down && m_target.capturesKey(scancode)) return;
    // The state is stored before the target is told, because the target recomputes its bindings
    // from scancodeDown().
    m_scancodeDown[static_cast<std::size_t>(scancode)] = down;
    m_target.keyboardKeyChanged(scancode);
}

// Also takes the triggers, which handlePadAxis passes in as buttons.
void EventPump::handlePadButton(int instance, int button, bool down) {
    if (button < 0 || button >= KeyBindings::kPadButtons) return;
    for (auto& pad : m_gamepads) {
        if (pad->instance == instance) pad->buttons[static_cast<std::size_t>(button)] = down;
    }
    // The target gets the button but not the pad. It asks padHolds(), so a button released on one
    // pad still counts while another pad holds it.
    m_target.padButtonChanged(button);
}

void EventPump::handlePadAxis(int instance, int axis, float value) {
    Gamepad* pad = nullptr;
    for (auto& p : m_gamepads) {
        if (p->instance == instance) pad = p.get();
    }
    // An event for a pad that is not open, such as one already removed, is dropped.
    if (!pad) return;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: pad->left.x = deadZone(value); break;
        case SDL_CONTROLLER_AXIS_LEFTY: pad->left.y = -deadZone(value); break;  // SDL's y points down
        case SDL_CONTROLLER_AXIS_RIGHTX: pad->right.x = deadZone(value); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: pad->right.y = -deadZone(value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // A trigger becomes a button that is down above half travel. It returns here because
            // no stick has moved.
            handlePadButton(instance, KeyBindings::kTriggerLeft, value > kTriggerPressed);
            return;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            handlePadButton(instance, KeyBindings::kTriggerRight, value > kTriggerPressed);
            return;
        default: return;
    }
    m_target.padSticksMoved();
}

// Takes a device index, valid for opening; from then on the pad is known by its instance id.
void EventPump::openGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        logf("Input: a gamepad could not be opened ({}); reconnect it to try again", SDL_GetError());
        return;
    }
    int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    for (const auto& pad : m_gamepads) {
        if (pad->instance == instance) {
            // SDL counts opens of the same controller, so this close gives back the extra one and
            // the first handle stays valid.
            SDL_GameControllerClose(handle);  // already open: SDL reports pads present at start twice
            return;
        }
    }
    auto pad = std::make_unique<Gamepad>();
    pad->handle = handle;
    pad->instance = instance;
    m_gamepads.push_back(std::move(pad));
}

// Takes an instance id, unlike openGamepad, as SDL's removal event carries that.
void EventPump::closeGamepad(int instance) {
    auto it =
        std::find_if(m_gamepads.begin(), m_gamepads.end(), [&](const auto& p) { return p->instance == instance; });
    if (it == m_gamepads.end()) return;
    SDL_GameControllerClose((*it)->handle);
    m_gamepads.erase(it);
    // Told after the erase, so that the target's refresh no longer finds the buttons and sticks of
    // the lost pad.
    m_target.padRemoved();
}

// Lets go of keyboard and mouse. The keys are cleared before the target is told, since it reads
// them back. Gamepads keep their state.
void EventPump::releaseDevices() {
    m_scancodeDown.fill(false);
    m_target.keyboardReleased();
    // The left button is the one the touch points follow, so they get a release only if it was
    // held.
    if (m_mouseButtons & SDL_BUTTON_LMASK) m_target.touchPoints().mouseReleased();
    m_mouseButtons = 0;
}

// Scales window points to pixels and flips y to a bottom-left origin. With an 800x600 window and a
// 1600x1200 screen, (10, 20) becomes (20, 1200 - 1 - 40) = (20, 1159).
Vec2 EventPump::toScreen(float x, float y, unsigned windowId) const {
    // SDL reports window points; the screen is measured in drawable pixels (they differ on HiDPI).
    float scaleX = 1.f, scaleY = 1.f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // An unknown window or one of zero size keeps the scale at 1, which avoids a division by
        // zero.
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(Screen::width()) / static_cast<float>(w);
            scaleY = static_cast<float>(Screen::height()) / static_cast<float>(h);
        }
    }
    return {x * scaleX, static_cast<float>(Screen::height()) - 1.f - y * scaleY};
}

void EventPump::handleEvent(const void* sdlEvent) {
    if (!m_gamepadSubsystem) {
        // Events mean an SDL event loop runs; only then are gamepads worth opening.
        m_gamepadSubsystem = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            logf("Input: gamepads are unavailable ({}); keyboard, mouse and touch still work", SDL_GetError());
            m_gamepadSubsystem = false;
        }
    }
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is skipped; it would report a press for a key that is already down.
            if (e.key.repeat == 0) handleKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events too
            m_target.mouseMoved(
                toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), e.motion.windowID));
            // Motion counts as a drag while the left or right button is held; a free pointer moves
            // but adds no delta.
            if (e.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) {
                m_mouseDelta += Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The position goes out before the press or release, so that the touch points act
            // where the button changed.
            m_target.mouseMoved(
                toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), e.button.windowID));
            const std::uint32_t mask = SDL_BUTTON(e.button.button);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                // Press and release are sent on a change of the held state. After releaseDevices
                // has cleared the mask, the late button-up from SDL does not cause a second
                // release.
                if (down && !(m_mouseButtons & mask)) m_target.touchPoints().mousePressed();
                if (!down && (m_mouseButtons & mask)) m_target.touchPoints().mouseReleased();
            }
            m_mouseButtons = down ? (m_mouseButtons | mask) : (m_mouseButtons & ~mask);
            break;
        }
        case SDL_MOUSEWHEEL: {
            float y = static_cast<float>(e.wheel.y);
            // With flipped scrolling SDL reports the opposite sign, so this restores the usual
            // direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            m_wheelDelta += y;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(&e); break;
        // `which` is a device index here and an instance id in the removal event below.
        case SDL_CONTROLLERDEVICEADDED: openGamepad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closeGamepad(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            handlePadButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's 16-bit range is brought to about -1 to 1; triggers run from 0 to 1.
            handlePadAxis(e.caxis.which, e.caxis.axis, static_cast<float>(e.caxis.value) / 32767.f);
            break;
        case SDL_WINDOWEVENT:
            // Keys released while another window had focus never reach us; drop them rather than stick.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseDevices();
            break;
        default: break;
    }
}

// Finger positions arrive as fractions from the top-left corner, so y is flipped: on a screen 1000
// pixels high, 0.25 becomes 750.
void EventPump::handleFinger(const void* sdlFingerEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlFingerEvent);
    const Vec2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                 (1.f - e.tfinger.y) * static_cast<float>(Screen::height())};
    TouchPoints& points = m_target.touchPoints();
    switch (e.type) {
        case SDL_FINGERDOWN: points.fingerDown(e.tfinger.fingerId, p); break;
        case SDL_FINGERUP: points.fingerUp(e.tfinger.fingerId, p); break;
        default: points.fingerMoved(e.tfinger.fingerId, p); break;
    }
}

}  // namespace engine::input
