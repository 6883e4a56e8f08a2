/*
 * Rebinding runs across frames: Rebind starts a key capture in the input layer, onUpdate polls
 * until it ends and binds the key, and refresh puts the text back. The row's own flag and the
 * shared s_waiting change together, so one row at most owns the capture.
 */
#include "ui/KeyBindingRow.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

namespace game {

void KeyBindingRow::describe(engine::Describe<KeyBindingRow>& d) {
    d.field("action", &KeyBindingRow::action).field("keyText", &KeyBindingRow::keyText).method("Rebind", &KeyBindingRow::Rebind);
}

void KeyBindingRow::Rebind() {
    if (UIManager* ui = UIManager::ins.get()) ui->ButtonSound();
    engine::input::Input* in = world().service<engine::input::Input>();
    if (!in) return;
    // The other row must give up first: its stopWaiting cancels the input layer's capture, and run
    // after beginKeyCapture it would end the one started here.
    if (KeyBindingRow* other = s_waiting.get(); other && other != this) other->stopWaiting();
    in->beginKeyCapture();
    m_waiting = true;
    s_waiting = engine::Ref<KeyBindingRow>(this);
    if (keyText) keyText->setText(engine::i18n::Translations::of(world()).translate("settings_press_key"));
}

void KeyBindingRow::refresh() {
    if (!keyText) return;
    const engine::input::Input* in = world().service<engine::input::Input>();
    std::string keys = in ? in->keyBinding(action) : std::string();
    std::string shown;
    // Bound keys "a,left" read "a, left"; an action without keys reads "-".
    for (char c : keys) {
        shown += c;
        if (c == ',') shown += ' ';
    }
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
    m_waiting = false;
    s_waiting.reset();
    // A cancelled or empty capture binds nothing, but refresh below still replaces the prompt.
    if (!in->wasCancelled()) {
        const std::string key = in->takeCapturedKey();
        if (!key.empty()) {
            in->bindKey(world().prefs(), action, key);
            engine::logf("Settings: {} is now on {}", action, key);
        }
    }
    refresh();
}

void KeyBindingRow::stopWaiting() {
    // An idle row must leave here, or disabling it would cancel another row's capture.
    if (!m_waiting) return;
    m_waiting = false;
    if (s_waiting.get() == this) s_waiting.reset();
    if (engine::input::Input* in = world().service<engine::input::Input>()) in->cancelKeyCapture();
    refresh();
}

void KeyBindingRow::onDisable() { stopWaiting(); }

}  // namespace game
