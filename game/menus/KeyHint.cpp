/*
 * Keeps a key label current by comparing the input service's binding version with the one last
 * shown, so the text is rebuilt only after a change.
 */
#include "game/menus/KeyHint.h"

#include "game/menus/KeyBindingRow.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace game {

void KeyHint::describe(engine::Describe<KeyHint>& d) {
    d.field("action", &KeyHint::action).field("keyText", &KeyHint::keyText).method("refresh", &KeyHint::refresh);
}

void KeyHint::onEnable() { refresh(); }

void KeyHint::onUpdate() {
    const engine::input::Input* in = world().service<engine::input::Input>();
    if (in && in->bindingsVersion() != m_shownVersion) refresh();
}

void KeyHint::refresh() {
    const engine::input::Input* in = world().service<engine::input::Input>();
    // Leaves the shown version untouched, so onUpdate tries again once the input service is there.
    if (!keyText || !in) return;
    m_shownVersion = in->bindingsVersion();
    std::string shown;
    KeyBindingRow::forEachKey(in->keyBinding(action), [&](std::string_view k) {
        // Only the first key is kept: "Up,W" shows the name for "Up".
        if (shown.empty()) shown = KeyBindingRow::shownKeyName(world(), k);
    });
    keyText->setText(shown);
}

}  // namespace game
