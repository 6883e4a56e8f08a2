/*
 * Draws the minimap by placing one child image per visible marker in onLateUpdate. Each pass walks
 * the list shared through MinimapMarker::all(), turns a marker's world offset from the target into
 * map coordinates, and takes the next image from dot(). Images are handed out by position in the
 * pass, so an image isn't tied to a particular marker. Those beyond the number used are switched
 * off and kept for later.
 */
#include "platform/packages/minimap/MinimapController.h"

#include <cmath>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/minimap/MinimapMarker.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::minimap {

void MinimapController::describe(Describe<MinimapController>& d) {
    d.field("target", &MinimapController::target)
        .field("range", &MinimapController::range)
        .field("rotateWithTarget", &MinimapController::rotateWithTarget);
}

void MinimapController::setTarget(Transform& followed) { target = Ref<SceneObject>(&followed.object()); }

// Returns the image at this index, creating it when the slot is new or its reference is empty.
// Both anchors sit at 0.5, so anchoredPosition is an offset from the map's centre.
ui::Image* MinimapController::dot(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (i < m_dots.size() && m_dots[i]) return m_dots[i].get();
    SceneObject* o = world().createObject("Dot" + std::to_string(index), &object());
    auto* rt = o->addComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = Vec2(0.5f);
    auto* img = o->addComponent<ui::Image>();
    // Keeps the dot from taking pointer hits meant for the UI around it.
    img->raycastTarget = false;
    if (i >= m_dots.size()) m_dots.resize(i + 1);
    m_dots[i] = Ref<ui::Image>(img);
    return img;
}

void MinimapController::onLateUpdate() {
    const auto* own = object().getComponent<ui::RectTransform>();
    int shown = 0;
    if (target && own) {
        const Vec2 half = own->size() * 0.5f;
        const Vec3 centre = target->transform().position();
        const float yaw = rotateWithTarget ? glm::radians(target->transform().eulerAngles().y) : 0.f;
        const float c = std::cos(yaw), s = std::sin(yaw);
        // Fits `range` to the shorter half side: a 200 by 100 map with range 60 gives 50 / 60,
        // about 0.83 units per metre.
        const float scale = range > 0.f ? std::min(half.x, half.y) / range : 0.f;
        for (MinimapMarker* m : MinimapMarker::all()) {
            // The marker list spans worlds, so markers of another world are dropped here.
            if (!m->shown() || &m->world() != &world()) continue;
            const Vec3 d = m->transform().position() - centre;
            // Into the target's frame: x right, y forward (map up).
            const Vec2 local{d.x * c - d.z * s, d.x * s + d.z * c};
            const Vec2 p = local * scale;
            if (std::abs(p.x) > half.x || std::abs(p.y) > half.y) continue;
            ui::Image* img = dot(shown);
            img->color = m->color;
            auto* rt = img->object().getComponent<ui::RectTransform>();
            rt->anchoredPosition = p;
            rt->sizeDelta = Vec2(m->size);
            if (!img->object().activeSelf()) img->object().setActive(true);
            ++shown;
        }
    }
    // Also runs without a target or own RectTransform; shown is then 0 and every dot is hidden.
    for (std::size_t i = static_cast<std::size_t>(shown); i < m_dots.size(); ++i) {
        if (m_dots[i] && m_dots[i]->object().activeSelf()) m_dots[i]->object().setActive(false);
    }
    m_shown = shown;
}

}  // namespace engine::minimap
