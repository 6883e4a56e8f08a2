/*
 * Reduces a widget's state to one look and its colour, which UiSystem::updateLooks sets as the
 * graphic's tint.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"

namespace engine::ui {

Selectable::Look Selectable::look() const {
    // The order is the priority: a widget disabled while held shows Disabled, and a pressed one
    // under the pointer shows Pressed.
    if (!isInteractable()) return Look::Disabled;
    if (isPressed()) return Look::Pressed;
    if (isHovered() || isFocused()) return Look::Highlighted;
    return Look::Normal;
}

Color Selectable::lookColor() const {
    switch (look()) {
        case Look::Disabled: return disabledColor;
        case Look::Pressed: return pressedColor;
        case Look::Highlighted: return highlightedColor;
        case Look::Normal: break;
    }
    return normalColor;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    // Searches the components on each call; updateLooks uses the graphic found during layout
    // instead.
    return object().getComponent<Graphic>();
}

}  // namespace engine::ui
