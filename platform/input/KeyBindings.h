#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/NameIndex.h"

namespace engine::input {

/// The keyboard and gamepad bindings by name: a virtual key ("K"), or one direction of an axis
/// ("Horizontal.negative"), and the keys and buttons that drive it. Key names are the platform's
/// ("Left", "A", "Escape"), button names its gamepad names ("a", "start") plus "lefttrigger" and
/// "righttrigger", which are read as buttons. What the keys drive is the input service's business.
class KeyBindings {
public:
    static constexpr int kScancodes = 512;
    static constexpr int kPadButtons = 32;  // the platform's buttons, then the two triggers as buttons
    static constexpr int kTriggerLeft = 21;
    static constexpr int kTriggerRight = 22;

    struct Binding {
        int target = 0;  // key index, or axis index for axis bindings
        int sign = 0;    // 0: key; -1/+1: axis direction
        std::vector<int> scancodes;
        std::vector<int> padButtons;
    };
    struct Default {
        const char* name;  // a virtual key, or "<Axis>.negative" / "<Axis>.positive"
        const char* keys;
        const char* pad;
    };

    /// The built-in bindings, the ones a player starts with.
    static std::span<const Default> defaults();
    /// The direction a binding's name gives (-1 ".negative", +1 ".positive", 0 a key); strips the
    /// suffix from `name`, leaving the name of what it drives.
    static int takeSign(std::string_view& name);

    /// The named binding; null when there is none.
    Binding* find(std::string_view name);
    /// Adds a binding with no keys yet, driving `target` in direction `sign`.
    Binding& add(std::string_view name, int target, int sign);
    /// Sets a binding's keys and buttons from comma-separated names; an unknown name is logged with
    /// `origin` (the preference key or "built-in defaults") and skipped.
    void assign(Binding& binding, std::string_view name, std::string_view keyNames, std::string_view padNames,
                std::string_view origin);

    /// The key names of the named binding, comma-separated; empty for none.
    std::string keyNames(std::string_view name) const;
    /// The button names of a binding, comma-separated; empty for none or for a null binding.
    static std::string padNames(const Binding* binding);

    const std::vector<Binding>& all() const { return m_bindings; }
    /// Goes up by one with every `assign`.
    std::uint64_t version() const { return m_version; }

private:
    NameIndex m_index;
    std::vector<Binding> m_bindings;
    std::uint64_t m_version = 0;
};

}  // namespace engine::input
