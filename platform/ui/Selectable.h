#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

/// A pointer or touch as a widget receives it; pixels, origin bottom-left.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.f, 0.f};
};

/// Base of the widgets that take pointers (buttons, sliders, joysticks, touch buttons). The UI routes
/// a pointer to the nearest active, enabled Selectable on or above the graphic it hits; only an
/// interactable one receives presses. Its look tints its target graphic: dimmed when not interactable,
/// darker while pressed, lighter while hovered.
class Selectable : public Component {
public:
    bool interactable = true;
    /// The graphic the look tints; empty means the Graphic on the same object.
    Ref<Graphic> targetGraphic;
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    // Tints multiply the graphic's colour: hover (and keyboard focus) brighten it by a third, a
    // press darkens it by 40 %, so each state shows at a glance on dark and light buttons alike.
    Color highlightedColor{1.35f, 1.35f, 1.35f, 1.f};
    Color pressedColor{0.6f, 0.6f, 0.6f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Lists the fields and methods every selectable shares; called from each widget's describe.
    template <class T>
    static void describeSelectable(Describe<T>& d) {
        d.template field<bool>("interactable", &T::interactable)
            .template field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
            .template field<Color>("normalColor", &T::normalColor)
            .template field<Color>("highlightedColor", &T::highlightedColor)
            .template field<Color>("pressedColor", &T::pressedColor)
            .template field<Color>("disabledColor", &T::disabledColor)
            .template method<void, bool>("setInteractable", &T::setInteractable);
    }

    void setInteractable(bool value) { interactable = value; }
    /// Interactable, enabled and on an active object: what receives presses.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    /// Held down by at least one pointer.
    bool isPressed() const { return m_pressCount > 0; }
    bool isHovered() const { return m_hoverCount > 0; }
    /// Holds the keyboard and gamepad focus of the menus (shown like a hover).
    bool isFocused() const { return m_focused; }

    enum class Look { Normal, Highlighted, Pressed, Disabled };
    Look look() const;
    Color lookColor() const;
    /// The graphic the look applies to; null when there is none.
    Graphic* graphic() const;

    /// False hides the widget together with everything under it: not drawn, not hit, not focused,
    /// while its object stays active and keeps its state (on-screen controls the player switched off).
    virtual bool isShown() const { return true; }

    // Pointer hooks. Down, drag and click reach interactable widgets only; up reaches the widget the
    // pointer went down on, whatever happened to it since, so held keys and drags always end.
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}

private:
    friend class UiSystem;
    int m_pressCount = 0;
    int m_hoverCount = 0;
    bool m_focused = false;
};

}  // namespace engine::ui
