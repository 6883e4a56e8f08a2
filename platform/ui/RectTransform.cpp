#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {

void RectTransform::describe(Describe<RectTransform>& d) {
    d.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("shrinkToFit", &RectTransform::shrinkToFit);
}

Placement RectTransform::placeIn(const Placement& parent) const {
    const Vec2 parentSize = parent.local.size();
    const Vec2 anchorLow = parent.local.at(anchorMin);
    const Vec2 anchorSpan = parentSize * (anchorMax - anchorMin);
    const Vec2 size = anchorSpan + sizeDelta;
    // The pivot's point: the anchor box's corner, moved by the pivot's share of the anchor span,
    // then by the anchored position.
    const Vec2 pivotPoint = anchorLow + anchorSpan * pivot + anchoredPosition;

    Placement p;
    p.local.min = pivotPoint - size * pivot;
    p.local.max = p.local.min + size;

    const Vec3& s3 = object().transform().localScale();
    Vec2 localScale{s3.x, s3.y};
    if (shrinkToFit && size.x > 0.f && size.y > 0.f && localScale.x != 0.f && localScale.y != 0.f) {
        // The pivot stays where the anchors put it, so a centred window shrinks about the centre.
        const Vec2 room = parentSize / (size * glm::abs(localScale));
        localScale *= std::clamp(std::min(room.x, room.y), 0.f, 1.f);
    }
    // Scaling about the pivot: screen = parent(pivot + localScale * (q - pivot)).
    p.scale = parent.scale * localScale;
    p.offset = parent.offset + parent.scale * pivotPoint * (Vec2{1.f, 1.f} - localScale);
    return p;
}

Placement RectTransform::parentPlacement() const {
    for (Transform* t = object().transform().parent(); t; t = t->parent()) {
        SceneObject& o = t->object();
        if (const Canvas* c = o.getComponent<Canvas>()) return c->rootPlacement();
        // Recursion: the nearest ancestor's placement() climbs on from there.
        if (const RectTransform* r = o.getComponent<RectTransform>()) return r->placement();
        // Objects without a RectTransform pass their parent's rectangle through.
    }
    Placement screen;
    screen.local = Rect{{0.f, 0.f}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
    return screen;
}

Placement RectTransform::placement() const {
    // A canvas's own rectangle is the screen, whatever its fields say.
    if (const Canvas* own = object().getComponent<Canvas>()) return own->rootPlacement();
    return placeIn(parentPlacement());
}

Rect RectTransform::rect() const { return placement().screen(); }

Vec2 RectTransform::screenPosition() const {
    const Placement p = placement();
    return p.toScreen(p.local.at(pivot));
}

void RectTransform::setScreenPosition(Vec2 screenPixels) {
    if (object().getComponent<Canvas>()) return;
    const Placement parent = parentPlacement();
    // A zero scale maps every point to one place, so fromScreen() would divide by zero; the
    // position stays as it is.
    if (parent.scale.x == 0.f || parent.scale.y == 0.f) return;
    const Vec2 anchorSpan = parent.local.size() * (anchorMax - anchorMin);
    const Vec2 anchorPoint = parent.local.at(anchorMin) + anchorSpan * pivot;
    anchoredPosition = parent.fromScreen(screenPixels) - anchorPoint;
}

void RectTransform::setSize(Vec2 size) {
    const Placement parent = parentPlacement();
    // With stretched anchors only the difference is stored, so the size follows later changes of
    // the parent.
    sizeDelta = size - parent.local.size() * (anchorMax - anchorMin);
}

}  // namespace engine::ui
