/*
 * Press, release and binding changes all lead to refresh(), which works out whether the key should
 * be down and sends the input service only the difference.
 */
#include "platform/packages/touch/TouchButton.h"

#include "platform/input/Input.h"

namespace engine::touch {

void TouchButton::describe(Describe<TouchButton>& d) {
    describeSelectable(d);
    d.field("key", &TouchButton::key)
        .field("pressBindingEnabled", &TouchButton::m_pressBinding)
        .method("setPressBindingEnabled", &TouchButton::setPressBindingEnabled);
}

void TouchButton::setPressBindingEnabled(bool enabled) {
    m_pressBinding = enabled;
    refresh();
}

void TouchButton::refresh() {
    const bool produce = isHeld() && m_pressBinding && isActiveAndEnabled() && !key.empty();
    // A key renamed while held does not return here: at the next refresh the old name is released
    // before the new one is pressed.
    if (produce == m_producing && (!produce || m_sentKey == key)) return;
    input::Input* in = input();
    if (m_producing && in) in->setVirtualKey(source(), m_sentKey, false);
    m_producing = produce;
    if (produce) {
        m_sentKey = key;
        if (in) in->setVirtualKey(source(), m_sentKey, true);
    }
}

void TouchButton::onPress(const ui::PointerEvent&) { refresh(); }

void TouchButton::onRelease() { refresh(); }

}  // namespace engine::touch
