/*
 * Holds the built-in bindings and translates between comma-separated key or button names and the
 * numbers that bindings store. `assign` parses both lists into a binding, and `keyNames` and
 * `padNames` build the text again. The number `m_index` gives a name is used as its position in
 * `m_bindings`, so the two must grow together. A name that can't be resolved is logged and
 * skipped, and the rest of its list still applies.
 */
#include "platform/input/KeyBindings.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace engine::input {

// Triggers are numbered right after SDL's own buttons so that one list of ints can hold both. If
// SDL's button count differed, a trigger could share a number with a real button or leave a gap.
static_assert(KeyBindings::kTriggerLeft == SDL_CONTROLLER_BUTTON_MAX, "the triggers follow the platform's buttons");
// `assign` rejects numbers from kPadButtons upwards, so the right trigger has to stay below it.
static_assert(KeyBindings::kTriggerRight < KeyBindings::kPadButtons);

namespace {

// The keyboard mirrors the on-screen controls: the joystick's two axes on arrows and WASD, the touch
// buttons on the letters of their virtual keys, the HUD's pause button on Escape.
constexpr KeyBindings::Default kDefaults[] = {
    {"Horizontal.negative", "Left,A", "dpleft"},
    {"Horizontal.positive", "Right,D", "dpright"},
    {"Vertical.negative", "Down,S", "dpdown"},
    {"Vertical.positive", "Up,W", "dpup"},
    {"K", "K", "a,righttrigger"},
    {"H", "H", "b"},
    {"L", "L", "rightshoulder"},
    {"U", "U", "y"},
    {"I", "I", "x"},
    {"M", "M", "leftshoulder"},
    {"B", "B", "lefttrigger"},
    {"Pause", "Escape", "start"},
    {"Fire1", "Left Ctrl", ""},
    {"Fire2", "Left Alt", ""},
    {"Jump", "Space", ""},
    {"Run", "Left Shift", "leftshoulder"},
    // The HUD's form switch buttons, in the order of the forms.
    {"SwitchRobot", "1", "leftstick"},
    {"SwitchCar", "2", "rightstick"},
    {"SwitchJet", "3", "back"},
    {"Submit", "Return,Keypad Enter,Space", "a"},
    {"Cancel", "Escape", "back,b"},
    // Menus: focus moves to the next or previous widget (the UI reads these).
    {"UiNext", "Tab,Down,Right", "dpdown,dpright"},
    {"UiPrevious", "Up,Left", "dpup,dpleft"},
};

// Strips only the ends, so "Left Shift" keeps its inner space. The result is a view into the
// caller's text and lives no longer than that text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Calls `f` for each non-blank item, in order: "Left, A,," yields "Left" and "A". The items are
// views into `list`.
template <class F>
void forEachName(std::string_view list, F&& f) {
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view item = trim(list.substr(0, comma));
        if (!item.empty()) f(item);
        // Without this exit the last item would repeat forever: npos + 1 wraps to 0, so nothing
        // would be removed.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

// SDL treats the triggers as axes and has no button names for them, so they are matched first. An
// unknown name comes back negative, which `assign` filters out.
int padButtonFromName(const std::string& name) {
    if (name == "lefttrigger") return KeyBindings::kTriggerLeft;
    if (name == "righttrigger") return KeyBindings::kTriggerRight;
    return SDL_GameControllerGetButtonFromString(name.c_str());
}

const char* padButtonName(int button) {
    if (button == KeyBindings::kTriggerLeft) return "lefttrigger";
    if (button == KeyBindings::kTriggerRight) return "righttrigger";
    return SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
}

}  // namespace

std::span<const KeyBindings::Default> KeyBindings::defaults() { return kDefaults; }

// Cuts the suffix off the caller's view and returns the direction: "Horizontal.negative" becomes
// "Horizontal" with -1. Both suffixes are 9 characters long. A plain key name stays unchanged and
// gives 0.
int KeyBindings::takeSign(std::string_view& name) {
    if (name.ends_with(".negative")) {
        name.remove_suffix(9);
        return -1;
    }
    if (name.ends_with(".positive")) {
        name.remove_suffix(9);
        return 1;
    }
    return 0;
}

// Null when the name has no binding.
KeyBindings::Binding* KeyBindings::find(std::string_view name) {
    const int b = m_index.find(name);
    return b < 0 ? nullptr : &m_bindings[static_cast<std::size_t>(b)];
}

// `name` must not be bound yet: each call appends a binding, and lookups rely on the name's index
// number being that binding's position.
KeyBindings::Binding& KeyBindings::add(std::string_view name, int target, int sign) {
    m_index.intern(name);
    Binding& b = m_bindings.emplace_back();
    b.target = target;
    b.sign = sign;
    return b;
}

// Replaces both lists, so an empty list leaves that device unbound; target and sign stay. `name`
// and `origin` serve only the log messages.
void KeyBindings::assign(Binding& binding, std::string_view name, std::string_view keyNames, std::string_view padNames,
                         std::string_view origin) {
    binding.scancodes.clear();
    forEachName(keyNames, [&](std::string_view item) {
        // SDL needs a terminated C string, which a view into the middle of a list is not.
        std::string n(item);
        SDL_Scancode code = SDL_GetScancodeFromName(n.c_str());
        if (code == SDL_SCANCODE_UNKNOWN || code >= kScancodes) {
            logf("Input: unknown key name '{}' in {} for '{}'; use key names such as \"K\", \"Left\", \"Space\"", n,
                 origin, name);
            // Leaves only the lambda, so a bad name in the middle does not drop the names after
            // it.
            return;
        }
        binding.scancodes.push_back(code);
    });
    binding.padButtons.clear();
    forEachName(padNames, [&](std::string_view item) {
        std::string n(item);
        int button = padButtonFromName(n);
        if (button < 0 || button >= kPadButtons) {
            logf(
                "Input: unknown gamepad button '{}' in {} for '{}'; use names such as \"a\", \"start\", "
                "\"leftshoulder\", \"righttrigger\"",
                n, origin, name);
            return;
        }
        binding.padButtons.push_back(button);
    });
    // Rises once per call, even when the new lists equal the old ones.
    ++m_version;
}

// An unknown name and a binding without keys both give an empty text.
std::string KeyBindings::keyNames(std::string_view name) const {
    const int b = m_index.find(name);
    if (b < 0) return {};
    std::string out;
    for (int code : m_bindings[static_cast<std::size_t>(b)].scancodes) {
        if (!out.empty()) out += ',';
        out += SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    }
    return out;
}

// Accepts null, so the result of `find` can be passed straight in.
std::string KeyBindings::padNames(const Binding* binding) {
    std::string out;
    if (!binding) return out;
    for (int p : binding->padButtons) {
        if (!out.empty()) out += ',';
        out += padButtonName(p);
    }
    return out;
}

}  // namespace engine::input
