/*
 * Routes pointer clicks and calls by method name through press(), so one interactable check guards
 * both before onClick is invoked.
 */
#include "platform/ui/Button.h"

namespace engine::ui {

void Button::describe(Describe<Button>& d) {
    describeSelectable(d);
    d.field("onClick", &Button::onClick).field("shortcutKey", &Button::shortcutKey).method("press", &Button::press);
}

bool Button::press() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

void Button::onPointerClick(const PointerEvent&) { press(); }

}  // namespace engine::ui
