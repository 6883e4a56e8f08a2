#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Placement.h"

namespace engine::ui {

/// The rectangle of a UI object inside its parent's rectangle (or the canvas), in canvas units.
///
/// The anchors are fractions of the parent rectangle; when anchorMin == anchorMax the object has a
/// fixed size `sizeDelta` and its pivot sits `anchoredPosition` from the anchor point. When the anchors
/// are apart the object stretches with the parent and `sizeDelta` is added to the anchored span.
/// The pivot (fractions of the own rectangle) is the point `anchoredPosition` places and about which
/// the object's local scale (x, y of its Transform) applies. The Transform's position and rotation
/// are not used by UI objects.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};
    /// A window designed larger than some screens' room: scaled down about its pivot, with everything
    /// in it, until it fits inside its parent's rectangle; never scaled up. The local scale still applies.
    bool shrinkToFit = false;

    static void describe(Describe<RectTransform>& d);

    /// The rectangle on screen now, in pixels (origin bottom-left), computed from the ancestors.
    Rect rect() const;
    /// Width and height in canvas units (before scales).
    Vec2 size() const { return placement().local.size(); }
    /// Where the pivot is on screen, in pixels.
    Vec2 screenPosition() const;
    /// Moves the object (through anchoredPosition) so that its pivot lands on a screen point in
    /// pixels — how a crosshair follows a projected world position.
    void setScreenPosition(Vec2 screenPixels);
    /// Sets sizeDelta so that the rectangle is `size` canvas units large with the current anchors.
    void setSize(Vec2 size);

    /// This object's placement, from its ancestors up to the canvas.
    Placement placement() const;
    /// This object's placement inside a known parent placement (the layout pass walks down with it).
    Placement placeIn(const Placement& parent) const;

private:
    Placement parentPlacement() const;
};

}  // namespace engine::ui
