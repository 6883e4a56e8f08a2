/*
 * Polls the current input each frame and fires the bound event on a key-down, unless the key is
 * empty or a set gate has its press binding off.
 */
#include "platform/packages/touch/KeyTrigger.h"

#include "platform/input/Input.h"
#include "platform/packages/touch/TouchButton.h"

namespace engine::touch {

void KeyTrigger::describe(Describe<KeyTrigger>& d) {
    d.field("key", &KeyTrigger::key).field("gate", &KeyTrigger::gate).field("onPress", &KeyTrigger::onPress);
}

void KeyTrigger::onUpdate() {
    const input::Input* in = input::Input::current();
    if (!in || key.empty() || !in->getKeyDown(key)) return;
    if (gate && !gate->pressBindingEnabled()) return;
    onPress.invoke();
}

}  // namespace engine::touch
