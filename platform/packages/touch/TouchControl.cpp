/*
 * Tracks whether the control is held and turns pointer events into onPress and onRelease for
 * derived controls, which reach the input service through input() and identify themselves with
 * source().
 */
#include "platform/packages/touch/TouchControl.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace engine::touch {

bool TouchControl::isShown() const {
    const input::Input* in = input();
    return !in || in->touchControlsShown();
}

void TouchControl::onCreate() { m_source = "touch/" + object().path(); }

input::Input* TouchControl::input() const { return world().service<input::Input>(); }

void TouchControl::onPointerDown(const ui::PointerEvent& event) {
    // Set before onPress(), because derived controls test isHeld() inside it.
    m_held = true;
    onPress(event);
}

void TouchControl::onPointerUp(const ui::PointerEvent&) {
    // After onDisable() has already released the control, a late finger lift ends here and
    // onRelease() does not run twice.
    if (!m_held) return;
    m_held = false;
    onRelease();
}

void TouchControl::onDisable() {
    // Hidden or switched off mid-touch: the player must not keep running or firing.
    if (m_held) onPointerUp(ui::PointerEvent{});
}

}  // namespace engine::touch
