/*
 * Holds a virtual key down while three things agree: a finger is on the button, the binding is on,
 * and the component is active. Handlers only change their own flag and then call refresh(), which
 * compares the wanted state with what was last sent.
 */
#include "platform/packages/touch/TouchButton.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace engine::touch {

void TouchButton::describe(Describe<TouchButton>& d) {
    describeSelectable(d);
    d.field("key", &TouchButton::key)
        .field("pressBindingEnabled", &TouchButton::m_pressBinding)
        .method("setPressBindingEnabled", &TouchButton::setPressBindingEnabled);
}

bool TouchButton::isShown() const {
    const input::Input* in = world().service<input::Input>();
    return !in || in->touchControlsShown();
}

void TouchButton::onCreate() { m_source = "touch/" + object().path(); }

void TouchButton::setPressBindingEnabled(bool enabled) {
    m_pressBinding = enabled;
    refresh();
}

void TouchButton::refresh() {
    const bool produce = m_held && m_pressBinding && isActiveAndEnabled() && !key.empty();
    // Nothing to send unless the state changed or the key was renamed while held. Going from "K"
    // to "L" releases "K" first, then presses "L".
    if (produce == m_producing && (!produce || m_sentKey == key)) return;
    input::Input* in = world().service<input::Input>();
    if (m_producing && in) in->setVirtualKey(m_source, m_sentKey, false);
    m_producing = produce;
    if (produce) {
        m_sentKey = key;
        if (in) in->setVirtualKey(m_source, m_sentKey, true);
    }
}

void TouchButton::onPointerDown(const ui::PointerEvent&) {
    m_held = true;
    refresh();
}

void TouchButton::onPointerUp(const ui::PointerEvent&) {
    m_held = false;
    refresh();
}

void TouchButton::onDisable() {
    // Forgets the finger, so enabling the button again doesn't press the key by itself.
    m_held = false;
    refresh();
}

}  // namespace engine::touch
