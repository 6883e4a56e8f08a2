/*
 * Lets the player rebind one action by polling a key capture. Rebind starts the capture in the
 * input service, onUpdate waits for it to end, and take then binds the key or hands a conflict to
 * the settings panel. The capture is shared by all rows, so a static reference names the row that
 * owns it. Each way out of waiting ends in refresh, which replaces the prompt with the keys bound
 * at that moment.
 */
#include "game/menus/KeyBindingRow.h"

#include <vector>

#include "game/menus/SettingsPanel.h"
#include "game/menus/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/i18n/Localize.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/ui/Text.h"

namespace game {

void KeyBindingRow::describe(engine::Describe<KeyBindingRow>& d) {
    d.field("action", &KeyBindingRow::action)
        .field("keyText", &KeyBindingRow::keyText)
        .method("Rebind", &KeyBindingRow::Rebind);
}

void KeyBindingRow::Rebind() {
    if (UIManager* ui = UIManager::ins.get()) ui->ButtonSound();
    engine::input::Input* in = world().service<engine::input::Input>();
    if (!in) return;
    // This has to come before beginKeyCapture: stopWaiting cancels the shared capture and would
    // otherwise end the new one.
    if (KeyBindingRow* other = s_waiting.get(); other && other != this) other->stopWaiting();
    in->beginKeyCapture();
    m_waiting = true;
    s_waiting = engine::Ref<KeyBindingRow>(this);
    if (keyText) keyText->setText(engine::i18n::Translations::of(world()).translate("settings_press_key"));
}

std::string KeyBindingRow::keys() const {
    const engine::input::Input* in = world().service<engine::input::Input>();
    return in ? in->keyBinding(action) : std::string();
}

bool KeyBindingRow::sameKeyName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Folds only A to Z, without the locale: "w" equals "W", while other characters must match
    // exactly.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool KeyBindingRow::hasKey(std::string_view keyName) const {
    bool found = false;
    // The views passed to the callback point into this string, so it needs a name that outlives
    // the loop.
    const std::string list = keys();
    forEachKey(list, [&](std::string_view k) { found = found || sameKeyName(k, keyName); });
    return found;
}

std::string KeyBindingRow::caption() const {
    std::vector<engine::i18n::Localize*> labels;
    object().getComponentsInChildren<engine::i18n::Localize>(labels, true);
    // The first label with a term gives the caption; without one the raw action name has to do.
    for (engine::i18n::Localize* l : labels) {
        if (!l->term.empty()) return engine::i18n::Translations::of(world()).translate(l->term);
    }
    return action;
}

std::string KeyBindingRow::shownKeyName(engine::World& world, std::string_view keyName) {
    std::string term = "key_";
    // Spaces become underscores to form the table key: "Page Up" is looked up as "key_Page_Up". A
    // key without an entry is shown by its raw name.
    for (char c : keyName) term += c == ' ' ? '_' : c;
    auto& table = engine::i18n::Translations::of(world);
    return table.has(term) ? table.translate(term) : std::string(keyName);
}

void KeyBindingRow::refresh() {
    if (!keyText) return;
    std::string shown;
    const std::string list = keys();
    forEachKey(list, [&](std::string_view k) {
        if (!shown.empty()) shown += ", ";
        shown += shownKeyName(world(), k);
    });
    keyText->setText(shown.empty() ? "-" : shown);
}

void KeyBindingRow::onEnable() { refresh(); }

void KeyBindingRow::onUpdate() {
    if (!m_waiting) return;
    engine::input::Input* in = world().service<engine::input::Input>();
    if (!in) {
        stopWaiting();
        return;
    }
    if (in->capturingKey()) return;
    // The capture is over, so the row lets go of it before acting on the result; a later disable
    // then has nothing to cancel.
    m_waiting = false;
    s_waiting.reset();
    if (!in->wasCancelled()) {
        const std::string key = in->takeCapturedKey();
        if (!key.empty()) take(*in, key);
    }
    // Needed after a cancelled or refused key too, because the text still shows the prompt.
    refresh();
}

void KeyBindingRow::take(engine::input::Input& in, const std::string& key) {
    if (hasKey(key)) return;  // pressed its own key again: nothing changes
    std::vector<KeyBindingRow*> rows;
    engine::SceneObject* root = &object();
    SettingsPanel* panel = object().getComponentInParent<SettingsPanel>();
    // With a panel the search covers all rows beneath it; otherwise it starts at this row's own
    // object.
    if (panel) root = &panel->object();
    root->getComponentsInChildren<KeyBindingRow>(rows, true);
    for (KeyBindingRow* other : rows) {
        if (other == this || !other->hasKey(key)) continue;
        // Two actions on one key would fire together: the player decides, on screen.
        if (panel) {
            panel->askSwap(*this, *other, key);
        } else {
            engine::logf("Settings: {} is already on {}; {} keeps its keys", key, other->action, action);
        }
        // Nothing is bound yet: with a panel, SwapKeys does it if the player agrees. Only the
        // first row found with the key is asked about.
        return;
    }
    in.bindKey(world().prefs(), action, key);
    engine::logf("Settings: {} is now on {}", action, key);
}

void KeyBindingRow::stopWaiting() {
    // Each row calls this when disabled, but only the waiting one may cancel the shared capture.
    if (!m_waiting) return;
    m_waiting = false;
    if (s_waiting.get() == this) s_waiting.reset();
    if (engine::input::Input* in = world().service<engine::input::Input>()) in->cancelKeyCapture();
    refresh();
}

void KeyBindingRow::onDisable() { stopWaiting(); }

}  // namespace game
