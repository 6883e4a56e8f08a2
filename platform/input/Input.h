#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/core/Service.h"
#include "platform/input/EventPump.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/NameIndex.h"
#include "platform/input/TouchPoints.h"

namespace engine {
class Prefs;
}

namespace engine::input {

class InputTape;
struct TapeEvent;

/// Named virtual axes and keys fed by several sources, plus the pointers for the UI.
///
/// Sources: the keyboard, the mouse, touches and gamepads (SDL events handed in through `handleEvent`),
/// and named virtual sources set from code: the on-screen joystick and touch buttons, the bot, tests.
/// An axis adds up every source's value and clamps to -1..1 ("Mouse X" and "Mouse ScrollWheel" are
/// per-frame deltas and stay unclamped). A key is held while any source holds it.
///
/// Frame rhythm: events handed in between frames take effect at the next `onInput`, which also starts
/// the frame's down/up edges. A virtual source that presses a key during a frame (a touch button from
/// the UI's onInput, a bot component) is seen at once: `getKeyDown` answers true for the rest of that
/// frame and never for two frames.
///
/// Keyboard and gamepad bindings come from built-in defaults, overridden by the preference store:
/// "input.bind.<Key>" holds comma-separated key names ("K,Return"); an axis has
/// "input.bind.<Axis>.negative" and "input.bind.<Axis>.positive"; "input.pad.<Key>" holds gamepad
/// button names ("a,rightshoulder"). Key names are SDL's key names ("Left", "A", "Escape", "Space").
/// A menu rebinds a key by `beginKeyCapture`, then `bindKey` with what `takeCapturedKey` answers.
class Input : public Service, private EventPump::Target {
public:
    /// Preference-store key (int) of the touch controls' visibility.
    static constexpr const char* kTouchControlsPrefKey = "input.touchControls";
    /// Preference-store key (float) of the look sensitivity: how far a drag of the mouse, the camera's
    /// drag pad or the right stick turns the view, as a multiple of the designed rate.
    static constexpr const char* kLookSensitivityPrefKey = "input.lookSensitivity";
    static constexpr float kMinLookSensitivity = 0.25f;
    static constexpr float kMaxLookSensitivity = 3.f;

    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The current world's input service (the one created last when there is no world); may be null.
    static Input* current();

    /// Takes one platform event (an `SDL_Event*`); events of other kinds are ignored.
    void handleEvent(const void* sdlEvent);

    // ---- reading (game code) ----
    /// The axis value this frame; 0 for an axis nothing feeds.
    float getAxis(std::string_view name) const;
    /// True while any source holds the virtual key.
    bool getKey(std::string_view virtualKey) const;
    /// True in the frame the key went down / up.
    bool getKeyDown(std::string_view virtualKey) const;
    bool getKeyUp(std::string_view virtualKey) const;
    /// A physical keyboard key by SDL key name ("Q"), bypassing the virtual keys.
    bool getPhysicalKey(std::string_view keyName) const;
    /// Pointers this frame: held ones and those released this frame. Valid until the next `onInput`.
    std::span<const Pointer> pointers() const { return m_touchPoints.pointers(); }
    /// The pointer position in screen pixels (origin bottom-left): where the mouse or a scripted
    /// pointer last was, whichever moved last.
    Vec2 mousePosition() const { return m_mousePosition; }

    // ---- virtual sources (touch widgets, the bot, tests) ----
    /// Sets `source`'s contribution to `axis`; it stays until set again or the source is cleared.
    void setVirtualAxis(std::string_view source, std::string_view axis, float value);
    /// Holds or releases `key` for `source`.
    void setVirtualKey(std::string_view source, std::string_view key, bool down);
    /// Releases every key and zeroes every axis of `source`.
    void clearSource(std::string_view source);
    /// Moves a scripted pointer and sets whether it is held; a pointer that goes down and up before
    /// the next frame still shows one press and one release.
    void scriptPointer(int id, Vec2 position, bool down);

    /// The phases of a finger on the touch screen.
    enum class TouchPhase : std::uint8_t { Down, Move, Up };
    /// Hands in a finger event as the touch screen reports it (`finger` is the platform's finger id,
    /// `position` screen pixels, origin bottom-left): the same event a phone's touch screen sends, taken
    /// through the same path, so it reaches the on-screen widgets as a real finger and a recording keeps
    /// it. For the touch-mode bot and tests.
    void injectTouch(TouchPhase phase, std::int64_t finger, Vec2 position);

    // ---- bindings ----
    /// Rereads the keyboard and gamepad bindings from `prefs` over the defaults.
    void loadBindings(const Prefs& prefs);
    /// Stores a binding in `prefs` ("input.bind.<Key>", comma-separated key names) and applies it.
    /// Unknown key names are logged and skipped.
    void bindKey(Prefs& prefs, std::string_view virtualKey, std::string_view keyNames);
    /// The key names bound to a virtual key (or "<Axis>.negative"/".positive"), comma-separated.
    std::string keyBinding(std::string_view virtualKey) const;
    /// Goes up by one each time a binding changes (loaded, bound, reset): what shows keys redraws then.
    std::uint64_t bindingsVersion() const { return m_bindings.version(); }
    /// Forgets every stored keyboard binding ("input.bind.*" of the built-in names) and applies the
    /// built-in keys again; gamepad bindings stay as they are.
    void resetKeyBindings(Prefs& prefs);

    // ---- rebinding by pressing a key ----
    /// The next keyboard key that goes down is taken as the answer instead of reaching any binding
    /// (so pressing the key of an action does not also trigger it). Escape cancels the capture.
    void beginKeyCapture();
    void cancelKeyCapture();
    bool capturingKey() const { return m_captureState == CaptureState::Waiting; }
    /// The captured key's name ("J", "Left Shift"), once, then empty again; empty while waiting or
    /// after a cancel. `wasCancelled` tells a cancel apart from still waiting.
    std::string takeCapturedKey();
    bool wasCancelled() const { return m_captureState == CaptureState::Cancelled; }

    // ---- on-screen touch controls ----
    /// Whether the on-screen joysticks and touch buttons are shown ("input.touchControls", 1 or 0;
    /// shown when absent). Hidden controls keep their objects and state but draw and catch nothing.
    bool touchControlsShown() const { return m_touchControlsShown; }
    /// Stores the choice in `prefs` and applies it at once.
    void setTouchControlsShown(Prefs& prefs, bool shown);

    // ---- look sensitivity ----
    /// The player's look sensitivity ("input.lookSensitivity", 1 when absent), within
    /// kMinLookSensitivity..kMaxLookSensitivity. Whatever turns by a look axis multiplies by it.
    float lookSensitivity() const { return m_lookSensitivity; }
    /// Clamps `value` into range, stores it in `prefs` and applies it at once.
    void setLookSensitivity(Prefs& prefs, float value);

    // ---- recording and replay (see InputTape.h) ----
    /// Keeps on `tape` everything handed in from outside a frame, and each frame's real time, until
    /// `stopTape`. `realtimeNow` is the world's realtimeSinceStartup. The tape must outlive the recording.
    void recordTo(InputTape& tape, double realtimeNow = 0.0);
    /// Plays `tape` back: each frame starts by handing in what the tape holds for it, and anything else
    /// handed in from outside a frame is ignored, since the tape already holds it. The runner ticks the
    /// world with the tape's frame times. The tape must outlive the replay.
    void replayFrom(const InputTape& tape);
    void stopTape();

    // ---- Service ----
    void onInput(World& world) override;
    void onRender(World& world) override;

private:
    static constexpr int kScancodes = KeyBindings::kScancodes;
    static constexpr int kMaxSources = 64;

    struct KeyState {
        std::string name;
        std::uint64_t heldBy = 0;  // one bit per source
        std::int64_t downFrame = -1;
        std::int64_t upFrame = -1;
    };
    struct AxisState {
        std::string name;
        std::array<float, kMaxSources> bySource{};
        bool unclamped = false;
    };
    using Binding = KeyBindings::Binding;

    int sourceId(std::string_view name);
    int keyId(std::string_view name);
    int axisId(std::string_view name);
    int findKey(std::string_view name) const;
    int findAxis(std::string_view name) const;
    void setKeyHeld(int key, int source, bool down);
    void refreshKeyboardTarget(const Binding& binding);
    void refreshPadTarget(const Binding& binding);
    void applyDefaults();
    void applyBinding(std::string_view bindingName, const std::string& keyNames, const std::string& padNames,
                      std::string_view prefsKey);
    std::int64_t edgeFrame() const { return m_inFrame ? m_frame : m_frame + 1; }

    // ---- EventPump::Target: what the devices drive ----
    bool capturesKey(int scancode) override;
    void keyboardKeyChanged(int scancode) override;
    void keyboardReleased() override;
    void padButtonChanged(int button) override;
    void padSticksMoved() override;
    void padRemoved() override;
    void mouseMoved(Vec2 position) override;
    TouchPoints& touchPoints() override { return m_touchPoints; }

    NameIndex m_sourceIndex;
    NameIndex m_keyIndex;
    NameIndex m_axisIndex;
    std::vector<std::string> m_sources;
    std::vector<KeyState> m_keys;
    std::vector<AxisState> m_axes;
    KeyBindings m_bindings;
    bool m_bindingsLoaded = false;
    bool m_touchControlsShown = true;
    float m_lookSensitivity = 1.f;

    enum class CaptureState : std::uint8_t { Idle, Waiting, Captured, Cancelled };
    CaptureState m_captureState = CaptureState::Idle;
    int m_capturedScancode = 0;

    int m_keyboardSource = 0;
    int m_mouseSource = 0;
    int m_gamepadSource = 0;
    int m_mouseXAxis = 0;
    int m_mouseYAxis = 0;
    int m_wheelAxis = 0;
    int m_horizontalAxis = 0;
    int m_verticalAxis = 0;

    Vec2 m_mousePosition{0.f};

    TouchPoints m_touchPoints;
    EventPump m_pump;

    enum class TapeMode : std::uint8_t { Off, Record, Replay };
    // True for a change handed in from outside a frame while a tape records or replays.
    bool outsideFrameTaped() const { return m_tapeMode != TapeMode::Off && !m_inFrame && !m_tapeFeeding; }
    // Records the change (true: go on and apply it) or, during a replay, drops it (false).
    bool tapeAdmits(TapeEvent&& event);
    // The same for a change `fill` describes; it builds the tape event only when one is kept.
    template <typename Fill>
    bool tapeLetsThrough(Fill&& fill);
    void feedFromTape(std::int64_t frame);

    std::int64_t m_frame = 0;
    bool m_inFrame = false;

    TapeMode m_tapeMode = TapeMode::Off;
    InputTape* m_recordTape = nullptr;
    const InputTape* m_replayTape = nullptr;
    std::size_t m_replayNext = 0;
    bool m_tapeFeeding = false;
    double m_tapeRealtime = 0.0;
};

}  // namespace engine::input
