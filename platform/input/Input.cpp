/*
 * Combines keyboard, mouse, gamepads, widgets and scripts into named virtual keys and axes. Each
 * source has a bit in a key's heldBy mask and a slot in an axis, so one source letting go does not
 * cancel another. The event pump calls back when a device changes, and the bindings are recomputed
 * from the pump's state. Once per frame onInput advances the frame counter and collects the mouse
 * and look motion. A tape can record the calls that come from outside and later replay them
 * through the same methods.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/InputTape.h"

namespace engine::input {

namespace {

// Fallback for current() while no world is active. It is not owned; the destructor clears it if it
// still points to that object.
Input* g_lastCreated = nullptr;

// Mouse motion and wheel are reported like a desktop engine does: 0.1 per pixel of drag and per wheel
// notch, so designer turn and zoom rates tuned for those units keep their feel.
constexpr float kMousePixelScale = 0.1f;
constexpr float kWheelNotchScale = 0.1f;
// A full right-stick deflection turns like a 15 pixel drag per frame.
constexpr float kPadLookPerFrame = 1.5f;
}  // namespace

// The source and axis ids must exist before applyDefaults, which refreshes the bindings and writes
// into the keyboard and gamepad slots.
Input::Input() : m_pump(*this) {
    g_lastCreated = this;
    m_sources.reserve(16);
    m_keys.reserve(32);
    m_axes.reserve(8);
    m_keyboardSource = sourceId("keyboard");
    m_mouseSource = sourceId("mouse");
    m_gamepadSource = sourceId("gamepad");
    m_horizontalAxis = axisId("Horizontal");
    m_verticalAxis = axisId("Vertical");
    m_mouseXAxis = axisId("Mouse X");
    m_mouseYAxis = axisId("Mouse Y");
    m_wheelAxis = axisId("Mouse ScrollWheel");
    // These axes carry motion per frame, which may well pass 1; clamping would cut off fast drags.
    for (int a : {m_mouseXAxis, m_mouseYAxis, m_wheelAxis}) m_axes[static_cast<std::size_t>(a)].unclamped = true;
    applyDefaults();
}

Input::~Input() {
    if (g_lastCreated == this) g_lastCreated = nullptr;
}

// An active world decides the answer by itself; the last created Input is not tried when that
// world lacks the service.
Input* Input::current() {
    if (World* w = World::current()) return w->service<Input>();
    return g_lastCreated;
}

// ------------------------------------------------------------------ names

int Input::sourceId(std::string_view name) {
    // Known names are found first, so the limit below stops new sources but not existing ones.
    if (int s = m_sourceIndex.find(name); s >= 0) return s;
    // A source id serves as a bit position in heldBy and as an index into bySource, so the number
    // of sources has to stay bounded.
    if (m_sourceIndex.size() >= kMaxSources) {
        logf("Input: more than {} input sources; '{}' is ignored (reuse a source name per widget kind)", kMaxSources,
             name);
        return -1;
    }
    // Names and index grow together, so that an id is also a position in m_sources.
    m_sources.emplace_back(name);
    return m_sourceIndex.intern(name);
}

int Input::keyId(std::string_view name) {
    const int id = m_keyIndex.intern(name);
    // A new name gets the next free id, which equals the current size: with five keys, a new one
    // gets 5 and its state is appended at 5. A known name returns a smaller id and adds nothing.
    if (id == static_cast<int>(m_keys.size())) m_keys.push_back(KeyState{std::string(name)});
    return id;
}

int Input::axisId(std::string_view name) {
    const int id = m_axisIndex.intern(name);
    if (id == static_cast<int>(m_axes.size())) m_axes.push_back(AxisState{std::string(name)});
    return id;
}

int Input::findKey(std::string_view name) const { return m_keyIndex.find(name); }

int Input::findAxis(std::string_view name) const { return m_axisIndex.find(name); }

// ------------------------------------------------------------------ reading

float Input::getAxis(std::string_view name) const {
    int a = findAxis(name);
    // An unknown name reads as 0 and is not created, so a misspelled axis stays silent.
    if (a < 0) return 0.f;
    const AxisState& axis = m_axes[static_cast<std::size_t>(a)];
    float sum = 0.f;
    // Sources add up, so opposite inputs cancel. Keyboard 1 and joystick 0.5 make 1.5, which is
    // clamped to 1 unless the axis is unclamped.
    for (std::size_t s = 0; s < m_sources.size(); ++s) sum += axis.bySource[s];
    return axis.unclamped ? sum : std::clamp(sum, -1.f, 1.f);
}

bool Input::getKey(std::string_view virtualKey) const {
    int k = findKey(virtualKey);
    // Held while at least one source has its bit set.
    return k >= 0 && m_keys[static_cast<std::size_t>(k)].heldBy != 0;
}

bool Input::getKeyDown(std::string_view virtualKey) const {
    int k = findKey(virtualKey);
    // Compares the stored frame with the current one, so the press shows during that one frame and
    // needs no resetting.
    return k >= 0 && m_keys[static_cast<std::size_t>(k)].downFrame == m_frame;
}

bool Input::getKeyUp(std::string_view virtualKey) const {
    int k = findKey(virtualKey);
    return k >= 0 && m_keys[static_cast<std::size_t>(k)].upFrame == m_frame;
}

// Asks the keyboard directly by SDL's key name, past the bindings and virtual keys.
bool Input::getPhysicalKey(std::string_view keyName) const {
    // SDL needs a null-terminated string, which a string_view does not promise.
    std::string name(keyName);
    SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    return code != SDL_SCANCODE_UNKNOWN && code < kScancodes && m_pump.scancodeDown(code);
}

// ------------------------------------------------------------------ virtual sources

void Input::setKeyHeld(int key, int source, bool down) {
    // Negative ids come from a refused source or a failed lookup and are ignored here, so callers
    // need not check.
    if (key < 0 || source < 0) return;
    KeyState& k = m_keys[static_cast<std::size_t>(key)];
    const bool wasHeld = k.heldBy != 0;
    // Each source owns one bit, source 2 for example the value 4. The 64-bit constant keeps the
    // shift valid for ids above 31.
    const std::uint64_t bit = std::uint64_t{1} << source;
    k.heldBy = down ? (k.heldBy | bit) : (k.heldBy & ~bit);
    const bool held = k.heldBy != 0;
    // Edges are stamped on the first press and the last release. If the keyboard holds a key and a
    // touch button joins in, there is no second down, and the up comes when both have let go.
    if (held && !wasHeld) k.downFrame = edgeFrame();
    if (!held && wasHeld) k.upFrame = edgeFrame();
}

void Input::setVirtualAxis(std::string_view source, std::string_view axis, float value) {
    // The tape sees the call as it was given, ahead of any correction, and a false result drops
    // it.
    if (!tapeLetsThrough([&](TapeEvent& e) {
            e.kind = TapeEvent::Kind::Axis;
            e.source = source;
            e.name = axis;
            e.value = value;
        }))
        return;
    // A NaN would spread through the sum in getAxis and spoil the other sources' input as well.
    if (!std::isfinite(value)) {
        logf("Input: axis '{}' from '{}' was given a value that is not a number; it is set to 0", axis, source);
        value = 0.f;
    }
    int s = sourceId(source);
    if (s < 0) return;
    // The value replaces this source's earlier one and stays until it is set again or cleared. An
    // axis name not seen before is created.
    m_axes[static_cast<std::size_t>(axisId(axis))].bySource[static_cast<std::size_t>(s)] = value;
}

void Input::setVirtualKey(std::string_view source, std::string_view key, bool down) {
    if (!tapeLetsThrough([&](TapeEvent& e) {
            e.kind = TapeEvent::Kind::Key;
            e.source = source;
            e.name = key;
            e.down = down;
        }))
        return;
    // A new key name is created even if the source is refused; setKeyHeld then ignores the source
    // id of -1.
    setKeyHeld(keyId(key), sourceId(source), down);
}

void Input::clearSource(std::string_view source) {
    if (!tapeLetsThrough([&](TapeEvent& e) {
            e.kind = TapeEvent::Kind::Clear;
            e.source = source;
        }))
        return;
    // Uses find, so clearing an unknown source does not take up one of the limited slots.
    const int s = m_sourceIndex.find(source);
    if (s < 0) return;
    // Goes through setKeyHeld so that keys held by this source alone get their up edge.
    for (std::size_t k = 0; k < m_keys.size(); ++k) setKeyHeld(static_cast<int>(k), s, false);
    for (AxisState& a : m_axes) a.bySource[static_cast<std::size_t>(s)] = 0.f;
}

void Input::scriptPointer(int id, Vec2 position, bool down) {
    if (!tapeLetsThrough([&](TapeEvent& e) {
            e.kind = TapeEvent::Kind::Pointer;
            e.id = id;
            e.position = position;
            e.down = down;
        }))
        return;
    // Moves the reported mouse position too, so code that reads the mouse follows the scripted
    // pointer.
    m_mousePosition = position;
    m_touchPoints.script(id, position, down);
}

// ------------------------------------------------------------------ bindings

void Input::applyDefaults() {
    for (const KeyBindings::Default& d : KeyBindings::defaults())
        applyBinding(d.name, d.keys, d.pad, "built-in defaults");
}

void Input::applyBinding(std::string_view bindingName, const std::string& keyNames, const std::string& padNames,
                         std::string_view prefsKey) {
    // An existing binding keeps its target and sign; only its keys and buttons are replaced. A new
    // name is split once into sign and target: sign 0 makes it a key, any other sign one direction
    // of an axis.
    Binding* b = m_bindings.find(bindingName);
    if (!b) {
        std::string_view target = bindingName;
        const int sign = KeyBindings::takeSign(target);
        b = &m_bindings.add(bindingName, sign == 0 ? keyId(target) : axisId(target), sign);
    }
    m_bindings.assign(*b, bindingName, keyNames, padNames, prefsKey);
    // Recomputed at once, so a target whose old key is still down does not stay held after that
    // key is unbound.
    refreshKeyboardTarget(*b);
    refreshPadTarget(*b);
}

void Input::loadBindings(const Prefs& prefs) {
    // Keeps onInput from loading again, which would undo later changes that are not in the prefs.
    m_bindingsLoaded = true;
    m_touchControlsShown = prefs.getInt(kTouchControlsPrefKey, 1) != 0;
    const float sensitivity = prefs.getFloat(kLookSensitivityPrefKey, 1.f);
    // A hand-edited or damaged value must not freeze or spin the view.
    m_lookSensitivity =
        std::isfinite(sensitivity) ? std::clamp(sensitivity, kMinLookSensitivity, kMaxLookSensitivity) : 1.f;
    for (const KeyBindings::Default& d : KeyBindings::defaults()) {
        const std::string keyPref = std::string("input.bind.") + d.name;
        const std::string padPref = std::string("input.pad.") + d.name;
        // A missing pref falls back to the default text, and the keyboard pref's name goes along
        // as the origin of the binding.
        applyBinding(d.name, prefs.getString(keyPref, d.keys), prefs.getString(padPref, d.pad), keyPref);
    }
}

void Input::bindKey(Prefs& prefs, std::string_view virtualKey, std::string_view keyNames) {
    const std::string prefKey = "input.bind." + std::string(virtualKey);
    prefs.setString(prefKey, keyNames);
    // Only the keyboard side changes; the current pad names are passed back in so that they
    // survive.
    applyBinding(virtualKey, std::string(keyNames), KeyBindings::padNames(m_bindings.find(virtualKey)), prefKey);
}

// Restores the keyboard defaults and deletes their prefs. Pad bindings keep their current buttons,
// and bindings outside the default list are not touched.
void Input::resetKeyBindings(Prefs& prefs) {
    for (const KeyBindings::Default& d : KeyBindings::defaults()) {
        prefs.deleteKey(std::string("input.bind.") + d.name);
        applyBinding(d.name, d.keys, KeyBindings::padNames(m_bindings.find(d.name)), "built-in defaults");
    }
}

// Starts waiting for a key: the next valid press goes to capturesKey and is kept from the
// bindings. A key left from an earlier capture is discarded.
void Input::beginKeyCapture() {
    m_captureState = CaptureState::Waiting;
    m_capturedScancode = 0;
}

void Input::cancelKeyCapture() {
    // A key already captured is kept and can still be taken.
    if (m_captureState == CaptureState::Waiting) m_captureState = CaptureState::Idle;
}

// Hands over the captured key's name once and goes back to idle. It gives an empty string while
// waiting, after a cancel and when nothing was captured.
std::string Input::takeCapturedKey() {
    if (m_captureState != CaptureState::Captured) return {};
    m_captureState = CaptureState::Idle;
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(m_capturedScancode));
}

void Input::setTouchControlsShown(Prefs& prefs, bool shown) {
    prefs.setInt(kTouchControlsPrefKey, shown ? 1 : 0);
    m_touchControlsShown = shown;
}

void Input::setLookSensitivity(Prefs& prefs, float value) {
    // The limited value is what gets saved, so the pref matches what is in use; a non-finite value
    // becomes 1.
    m_lookSensitivity = std::isfinite(value) ? std::clamp(value, kMinLookSensitivity, kMaxLookSensitivity) : 1.f;
    prefs.setFloat(kLookSensitivityPrefKey, m_lookSensitivity);
}

std::string Input::keyBinding(std::string_view virtualKey) const { return m_bindings.keyNames(virtualKey); }

// Recomputes the keyboard's share of one target from the keys now down, instead of applying a
// single change, so repeated calls do no harm.
void Input::refreshKeyboardTarget(const Binding& binding) {
    if (binding.sign == 0) {
        bool held = false;
        // Any one of the bound keys is enough, so releasing one of two held keys keeps the virtual
        // key down.
        for (int code : binding.scancodes) held = held || m_pump.scancodeDown(code);
        setKeyHeld(binding.target, m_keyboardSource, held);
        return;
    }
    float value = 0.f;
    // An axis is shared by several bindings, so all those with this target are added up: both
    // directions held give 1 - 1 = 0, and releasing one leaves the other in effect.
    for (const Binding& b : m_bindings.all()) {
        if (b.sign == 0 || b.target != binding.target) continue;
        bool held = false;
        for (int code : b.scancodes) held = held || m_pump.scancodeDown(code);
        if (held) value += static_cast<float>(b.sign);
    }
    m_axes[static_cast<std::size_t>(binding.target)].bySource[static_cast<std::size_t>(m_keyboardSource)] = value;
}

// The gamepad's counterpart of refreshKeyboardTarget, writing to the gamepad source so that the
// two devices do not overwrite each other.
void Input::refreshPadTarget(const Binding& binding) {
    auto padHolds = [this](const Binding& b) {
        return std::any_of(b.padButtons.begin(), b.padButtons.end(),
                           [this](int button) { return m_pump.padHolds(button); });
    };
    if (binding.sign == 0) {
        setKeyHeld(binding.target, m_gamepadSource, padHolds(binding));
        return;
    }
    float value = 0.f;
    for (const Binding& b : m_bindings.all()) {
        if (b.sign != 0 && b.target == binding.target && padHolds(b)) value += static_cast<float>(b.sign);
    }
    // The left stick drives the movement axes alongside the d-pad.
    for (std::size_t pad = 0; pad < m_pump.padCount(); ++pad) {
        // D-pad and sticks of all pads add up and may pass 1 here; getAxis limits the total on
        // reading.
        if (binding.target == m_horizontalAxis) value += m_pump.padLeftStick(pad).x;
        if (binding.target == m_verticalAxis) value += m_pump.padLeftStick(pad).y;
    }
    m_axes[static_cast<std::size_t>(binding.target)].bySource[static_cast<std::size_t>(m_gamepadSource)] = value;
}

// ------------------------------------------------------------------ platform events

bool Input::capturesKey(int scancode) {
    // Outside a capture the key goes on to the bindings as usual.
    if (m_captureState != CaptureState::Waiting) return false;
    // Escape ends the capture without a key, so it cannot be chosen for a binding this way.
    m_captureState = scancode == SDL_SCANCODE_ESCAPE ? CaptureState::Cancelled : CaptureState::Captured;
    m_capturedScancode = scancode;
    return true;
}

// One key may serve several bindings, so the search does not stop at the first match.
void Input::keyboardKeyChanged(int scancode) {
    for (const Binding& b : m_bindings.all()) {
        if (std::find(b.scancodes.begin(), b.scancodes.end(), scancode) != b.scancodes.end()) {
            refreshKeyboardTarget(b);
        }
    }
}

void Input::keyboardReleased() {
    // The pump has already cleared its keys, so each target works out as released for the
    // keyboard; other sources keep theirs.
    for (const Binding& b : m_bindings.all()) refreshKeyboardTarget(b);
}

void Input::padButtonChanged(int button) {
    for (const Binding& b : m_bindings.all()) {
        if (std::find(b.padButtons.begin(), b.padButtons.end(), button) != b.padButtons.end()) refreshPadTarget(b);
    }
}

void Input::padSticksMoved() {
    for (const Binding& b : m_bindings.all()) {
        // Sticks feed these two axes alone. Both directions of an axis lead to the same total, so
        // refreshing it twice changes nothing.
        if (b.sign != 0 && (b.target == m_horizontalAxis || b.target == m_verticalAxis)) refreshPadTarget(b);
    }
}

void Input::padRemoved() {
    // All targets are refreshed because it is not known here what the lost pad held; the remaining
    // pads still count.
    for (const Binding& b : m_bindings.all()) refreshPadTarget(b);
}

void Input::mouseMoved(Vec2 position) {
    m_mousePosition = position;
    m_touchPoints.mouseAt(position);
}

void Input::handleEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    if (!tapeLetsThrough([&](TapeEvent& e) {
            e.kind = TapeEvent::Kind::Platform;
            // The tape takes the event as raw bytes, so `sdlEvent` must point to a complete
            // SDL_Event.
            e.platform.assign(static_cast<const char*>(sdlEvent), sizeof(SDL_Event));
        }))
        return;
    m_pump.handleEvent(sdlEvent);
}

// Builds the finger event a touch screen would send, so that injected touches take the same path
// as real ones.
void Input::injectTouch(TouchPhase phase, std::int64_t finger, Vec2 position) {
    SDL_Event event;
    // Clears the whole union, as all its bytes go onto the tape and not just the finger fields.
    std::memset(&event, 0, sizeof event);
    event.type = phase == TouchPhase::Down ? SDL_FINGERDOWN : phase == TouchPhase::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    event.tfinger.timestamp = static_cast<std::uint32_t>(m_frame);
    event.tfinger.fingerId = finger;
    // The touch screen reports fractions of its size from the top-left corner.
    event.tfinger.x = position.x / static_cast<float>(Screen::width());
    // Reverses the conversion in EventPump::handleFinger: 750 on a screen 1000 pixels high becomes
    // 0.25.
    event.tfinger.y = 1.f - position.y / static_cast<float>(Screen::height());
    event.tfinger.pressure = phase == TouchPhase::Up ? 0.f : 1.f;
    if (!tapeLetsThrough([&](TapeEvent& e) {
            e.kind = TapeEvent::Kind::Platform;
            e.platform.assign(reinterpret_cast<const char*>(&event), sizeof event);
        }))
        return;
    // Goes straight to the finger handler, so an injected touch does not start the gamepad
    // subsystem as handleEvent would.
    m_pump.handleFinger(&event);
}

// ------------------------------------------------------------------ frame

// ------------------------------------------------------------------ recording and replay

void Input::recordTo(InputTape& tape, double realtimeNow) {
    m_tapeMode = TapeMode::Record;
    // The tape is borrowed and must outlive the recording; replayFrom holds its tape in the same
    // way.
    m_recordTape = &tape;
    m_replayTape = nullptr;
    // Starting point for the first frame's real duration in onInput.
    m_tapeRealtime = realtimeNow;
}

void Input::replayFrom(const InputTape& tape) {
    m_tapeMode = TapeMode::Replay;
    m_replayTape = &tape;
    m_recordTape = nullptr;
    // Replay starts at the first event, even if the same tape was played before.
    m_replayNext = 0;
}

void Input::stopTape() {
    m_tapeMode = TapeMode::Off;
    m_recordTape = nullptr;
    m_replayTape = nullptr;
}

template <typename Fill>
bool Input::tapeLetsThrough(Fill&& fill) {
    // When no taping is needed the call passes at once, and the event is neither built nor filled.
    if (!outsideFrameTaped()) return true;
    TapeEvent e;
    fill(e);
    return tapeAdmits(std::move(e));
}

bool Input::tapeAdmits(TapeEvent&& event) {
    // During a replay live input is refused, so that it cannot mix with the taped input.
    if (m_tapeMode == TapeMode::Replay) return false;
    // Input from between frames takes effect in the next one, and onInput has yet to raise
    // m_frame, hence the + 1.
    event.frame = m_frame + 1;
    m_recordTape->add(std::move(event));
    return true;
}

void Input::feedFromTape(std::int64_t frame) {
    // Marks the calls below as coming from the tape, since they use the same public methods as
    // live input.
    m_tapeFeeding = true;
    const std::vector<TapeEvent>& events = m_replayTape->events();
    // Continues where the last frame stopped and takes everything due up to `frame`, so the events
    // must be in frame order.
    for (; m_replayNext < events.size() && events[m_replayNext].frame <= frame; ++m_replayNext) {
        const TapeEvent& e = events[m_replayNext];
        switch (e.kind) {
            case TapeEvent::Kind::Platform:
                // Only whole events of this build's layout are handed in; a tape from another build skips them.
                if (e.platform.size() == sizeof(SDL_Event)) {
                    SDL_Event event;
                    // Copied into a real SDL_Event because the string's bytes need not be aligned
                    // for one.
                    std::memcpy(&event, e.platform.data(), sizeof event);
                    handleEvent(&event);
                }
                break;
            case TapeEvent::Kind::Axis: setVirtualAxis(e.source, e.name, e.value); break;
            case TapeEvent::Kind::Key: setVirtualKey(e.source, e.name, e.down); break;
            case TapeEvent::Kind::Clear: clearSource(e.source); break;
            case TapeEvent::Kind::Pointer: scriptPointer(e.id, e.position, e.down); break;
        }
    }
    m_tapeFeeding = false;
}

void Input::onInput(World& world) {
    // Runs before m_frame is raised, so m_frame + 1 matches the number stamped at recording.
    if (m_tapeMode == TapeMode::Replay) feedFromTape(m_frame + 1);
    if (m_tapeMode == TapeMode::Record) {
        // The world caps a long frame; the tape keeps the real time so the replay's clock matches.
        const Time& t = world.time();
        const double real = t.realtimeSinceStartup - m_tapeRealtime;
        m_tapeRealtime = t.realtimeSinceStartup;
        // If 0.5 s really passed but the world capped the step at 0.1 s, 0.5 is recorded. The
        // small margin keeps rounding noise from replacing the world's own value.
        m_recordTape->addFrameTime(real > t.unscaledDeltaTime + 1e-6 ? static_cast<float>(real) : t.unscaledDeltaTime);
    }
    // Loaded on the first frame, when a world and its prefs are at hand; until then the built-in
    // defaults apply.
    if (!m_bindingsLoaded) loadBindings(world.prefs());
    ++m_frame;
    m_inFrame = true;

    AxisState& mouseX = m_axes[static_cast<std::size_t>(m_mouseXAxis)];
    AxisState& mouseY = m_axes[static_cast<std::size_t>(m_mouseYAxis)];
    AxisState& wheel = m_axes[static_cast<std::size_t>(m_wheelAxis)];
    const auto mouse = static_cast<std::size_t>(m_mouseSource);
    const auto pad = static_cast<std::size_t>(m_gamepadSource);
    const Vec2 mouseDelta = m_pump.takeMouseDelta();
    // Assigned, not added, so a frame without motion falls back to 0. A drag of 30 pixels reads as
    // 3.
    mouseX.bySource[mouse] = mouseDelta.x * kMousePixelScale;
    mouseY.bySource[mouse] = mouseDelta.y * kMousePixelScale;
    wheel.bySource[mouse] = m_pump.takeWheelDelta() * kWheelNotchScale;
    const Vec2 look = m_pump.padLook();
    // A stick is a held position, not a movement, so it contributes again in each frame: half
    // deflection gives 0.75 per frame.
    mouseX.bySource[pad] = look.x * kPadLookPerFrame;
    mouseY.bySource[pad] = look.y * kPadLookPerFrame;

    // Passes on the left button's state after this frame's events are in.
    m_touchPoints.advance(m_pump.leftMouseHeld());
}

// Ends the span that onInput opened by setting m_inFrame.
void Input::onRender(World&) { m_inFrame = false; }

}  // namespace engine::input
