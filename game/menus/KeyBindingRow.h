#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::ui {
class Text;
}
namespace engine::input {
class Input;
}

namespace game {

/// One row of the settings panel's key bindings: shows the keys of an action, and its button
/// (`Rebind`) waits for the next key the player presses, which then becomes the action's key — kept
/// in the preference store and used by the input layer from then on. Escape leaves the keys as they
/// were. Only one row waits at a time. A key that another row's action already has is not taken
/// silently: the settings panel asks whether to swap the two (or, without a panel, it is refused).
class KeyBindingRow : public engine::Component {
public:
    /// The input binding: a virtual key ("Jump", "K") or "<Axis>.negative" / "<Axis>.positive".
    std::string action;
    /// Shows the bound keys, or the prompt while waiting.
    engine::Ref<engine::ui::Text> keyText;

    static void describe(engine::Describe<KeyBindingRow>& d);

    void Rebind();
    /// Shows the keys bound now.
    void refresh();
    /// The keys of `action` now, as the input layer names them ("Up,W").
    std::string keys() const;
    /// True when `keyName` is one of the action's keys (names compare as the input layer's do).
    bool hasKey(std::string_view keyName) const;
    /// The action's name as the player reads it: the row's caption.
    std::string caption() const;
    /// Key names as the input layer compares them (letters in either case).
    static bool sameKeyName(std::string_view a, std::string_view b);
    /// Calls `f` with each name of a comma-separated key list.
    template <class F>
    static void forEachKey(std::string_view list, F&& f) {
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            const std::string_view item = list.substr(0, comma);
            if (!item.empty()) f(item);
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
    }
    /// A key name as the player reads it: the table's "key_<name>" when it has one ("Leertaste").
    static std::string shownKeyName(engine::World& world, std::string_view keyName);
    bool waiting() const { return m_waiting; }

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

private:
    void stopWaiting();
    /// The captured key becomes the action's, unless another row has it.
    void take(engine::input::Input& in, const std::string& key);

    bool m_waiting = false;
    static inline engine::Ref<KeyBindingRow> s_waiting;
};

}  // namespace game
