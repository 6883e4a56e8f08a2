#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/input/KeyBindings.h"

namespace engine::input {

class TouchPoints;

/// The physical devices behind `Input`: takes the platform's events (keyboard, mouse, fingers, gamepads
/// and the window's focus) and keeps what the devices hold. It owns no virtual key or axis; it tells its
/// `Target` what changed, and the target turns that into key states, pointer positions and axes.
class EventPump {
public:
    /// What the devices drive. Each call comes while an event is handled, after the pump's own state
    /// already shows the change, so the target can read it back.
    class Target {
    public:
        /// A keyboard key went down; true when it is taken for a rebinding and must reach no binding.
        virtual bool capturesKey(int scancode) = 0;
        /// A keyboard key went up or down.
        virtual void keyboardKeyChanged(int scancode) = 0;
        /// Every keyboard key was let go at once.
        virtual void keyboardReleased() = 0;
        /// A gamepad button (or a trigger read as one) went up or down.
        virtual void padButtonChanged(int button) = 0;
        /// A left or right stick moved.
        virtual void padSticksMoved() = 0;
        /// A gamepad went away together with whatever it held.
        virtual void padRemoved() = 0;
        /// The mouse is at `position` (screen pixels, origin bottom-left).
        virtual void mouseMoved(Vec2 position) = 0;
        /// The mouse and the fingers as pointers for the UI.
        virtual TouchPoints& touchPoints() = 0;

    protected:
        ~Target() = default;
    };

    explicit EventPump(Target& target);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    /// Takes one platform event (an `SDL_Event*`, not null); events of other kinds are ignored.
    void handleEvent(const void* sdlEvent);
    /// Takes one finger event (an `SDL_Event*` of a finger kind) straight to the touch points.
    void handleFinger(const void* sdlFingerEvent);

    bool scancodeDown(int scancode) const { return m_scancodeDown[static_cast<std::size_t>(scancode)]; }
    /// True while any open gamepad holds `button`.
    bool padHolds(int button) const;
    std::size_t padCount() const { return m_gamepads.size(); }
    Vec2 padLeftStick(std::size_t pad) const;
    /// The right sticks added up: what turns the view this frame.
    Vec2 padLook() const;
    bool leftMouseHeld() const;
    /// The mouse drag (pixels, y up) and wheel notches since the last call.
    Vec2 takeMouseDelta();
    float takeWheelDelta();

private:
    struct Gamepad;

    void handleKey(int scancode, bool down);
    void handlePadButton(int instance, int button, bool down);
    void handlePadAxis(int instance, int axis, float value);
    void openGamepad(int deviceIndex);
    void closeGamepad(int instance);
    void releaseDevices();
    Vec2 toScreen(float x, float y, unsigned windowId) const;

    Target& m_target;
    std::array<bool, KeyBindings::kScancodes> m_scancodeDown{};
    std::vector<std::unique_ptr<Gamepad>> m_gamepads;
    bool m_gamepadSubsystem = false;

    Vec2 m_mouseDelta{0.f};  // pixels since the last frame, y up
    float m_wheelDelta = 0.f;
    std::uint32_t m_mouseButtons = 0;  // SDL button mask
};

}  // namespace engine::input
