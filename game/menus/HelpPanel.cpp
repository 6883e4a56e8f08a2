/*
 * Builds the list of controls as one text from the action table, the live key bindings and the
 * current translations. Nothing is cached, so a change made while the panel is open appears only
 * after another refresh.
 */
#include "game/menus/HelpPanel.h"

#include <string>

#include "game/menus/ControlActions.h"
#include "game/menus/KeyBindingRow.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/ui/Text.h"

namespace game {

void HelpPanel::describe(engine::Describe<HelpPanel>& d) {
    d.field("keysText", &HelpPanel::keysText).method("refresh", &HelpPanel::refresh);
}

void HelpPanel::onEnable() { refresh(); }

void HelpPanel::refresh() {
    if (!keysText) return;
    const engine::input::Input* in = world().service<engine::input::Input>();
    engine::i18n::Translations& tr = engine::i18n::Translations::of(world());
    std::string lines;
    for (const ControlAction& a : kControlActions) {
        // The break goes before every line but the first, so the text has no trailing empty line.
        if (!lines.empty()) lines += '\n';
        lines += tr.translate(a.term);
        lines += ": ";
        // Without an input service the actions are still listed, each as unbound.
        const std::string keys = in ? in->keyBinding(a.binding) : std::string();
        bool first = true;
        KeyBindingRow::forEachKey(keys, [&](std::string_view k) {
            if (!first) lines += ", ";
            first = false;
            lines += KeyBindingRow::shownKeyName(world(), k);
        });
        // An action with two keys reads "name: key, key"; one without a key reads "name: -".
        if (keys.empty()) lines += '-';
    }
    keysText->setText(lines);
}

}  // namespace game
