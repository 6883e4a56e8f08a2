#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Placement.h"

namespace engine::ui {

class FontAtlas;
struct UiDrawList;
struct UiTheme;

/// What a graphic needs to draw itself in one layout pass.
struct DrawArgs {
    Rect rect;                  ///< the element's rectangle on screen, pixels
    Vec2 pixelScale{1.f, 1.f};  ///< screen pixels per canvas unit on this element
    Color tint{1.f};            ///< look of the widget that targets this graphic
    UiDrawList* out = nullptr;
    FontAtlas* font = nullptr;       ///< null when no font could be loaded
    const UiTheme* theme = nullptr;  ///< null when the game has no theme: plain rectangles draw flat
};

/// Base of everything a canvas draws (images, texts). A graphic with `raycastTarget` catches the
/// pointers over its rectangle, so it also blocks what lies underneath.
class Graphic : public Component {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;
    /// A marker that moves over the screen (a crosshair on its target) is not drawn while it meets a
    /// shown control: through a translucent button it would read as part of the button.
    bool keepClearOfControls = false;

    /// Lists the fields every graphic shares; called from the describe of each concrete graphic.
    template <class T>
    static void describeGraphic(Describe<T>& d) {
        d.template field<Color>("color", &T::color)
            .template field<bool>("raycastTarget", &T::raycastTarget)
            .template field<bool>("keepClearOfControls", &T::keepClearOfControls);
    }

    /// Appends this graphic's quads. The base draws nothing.
    virtual void draw(const DrawArgs& args) const;

    /// The colour multiplier of the widget look (pressed, hovered, dimmed); set by the UI each frame.
    const Color& tint() const { return m_tint; }
    void setTint(const Color& tint) { m_tint = tint; }

private:
    Color m_tint{1.f};
};

}  // namespace engine::ui
