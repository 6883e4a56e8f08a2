/*
 * Moves a crosshair and a lock mark with the object chosen from `screenTargets`. Each update draws
 * first, so the crosshair follows the choice of the frame before, and only then chooses again and
 * sets the mark from the new choice. An empty list skips the choice and leaves `target` as it was.
 */
#include "game/player/AimAssist.h"

#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

void AimAssist::describe(engine::Describe<AimAssist>& d) {
    d.field("aimCrosshair", &AimAssist::aimCrosshair)
        .field("lockMark", &AimAssist::lockMark)
        .field("uiOffset", &AimAssist::uiOffset)
        .field("assistRange", &AimAssist::assistRange)
        .field("isShip", &AimAssist::isShip);
}

void AimAssist::onFirstFrame() {
    // The flying form's branch without a target only positions the crosshair, so a crosshair
    // switched off in the scene is turned on here.
    if (aimCrosshair && !aimCrosshair->object().activeSelf()) aimCrosshair->object().setActive(true);
}

void AimAssist::onUpdate() {
    drawCrosshair();
    // The check for an empty list is needed because `targetIndex` returns 0 even then, which would
    // index past the end.
    if (!screenTargets.empty()) target = screenTargets[static_cast<std::size_t>(targetIndex())];
    if (lockMark) {
        const bool locked = target && target->activeInHierarchy();
        if (lockMark->activeSelf() != locked) lockMark->setActive(locked);
    }
}

int AimAssist::targetIndex() const {
    const engine::render::Camera* cam = engine::render::Camera::main();
    // The centre sits on a whole pixel, as the crosshair is drawn.
    const engine::Vec2 centre{static_cast<float>(engine::Screen::width() / 2),    // NOLINT(bugprone-integer-division)
                              static_cast<float>(engine::Screen::height() / 2)};  // NOLINT(bugprone-integer-division)
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < screenTargets.size(); ++i) {
        if (!screenTargets[i] || !cam) continue;
        const engine::Vec3 p = cam->worldToScreen(screenTargets[i]->transform().position());
        const float d = glm::length(engine::Vec2{p.x, p.y} - centre);
        // Starting from infinity lets the first measured entry win, and the equal sign passes ties
        // on: distances 40, 25, 25 give index 2. With no camera, or only empty entries, the result
        // stays 0.
        if (d <= bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void AimAssist::drawCrosshair() {
    if (!aimCrosshair) return;
    engine::SceneObject& cross = aimCrosshair->object();
    if (!target) {
        if (!isShip) {
            cross.setActive(false);
        } else if (auto* rect = cross.getComponent<engine::ui::RectTransform>()) {
            rect->anchoredPosition = engine::Vec2{0.f};
        } else {
            cross.transform().setLocalPosition(engine::vec3::zero);
        }
        return;
    }
    // With nothing listed, a remaining target does not move the crosshair or change whether it
    // shows.
    if (screenTargets.empty()) return;
    if (!cross.activeSelf()) cross.setActive(true);
    const engine::render::Camera* cam = engine::render::Camera::main();
    if (!cam) return;
    // The offset is in world units, not pixels, so under a perspective camera its size on screen
    // shrinks with distance.
    const engine::Vec3 at = target->transform().position() + engine::Vec3{uiOffset.x, uiOffset.y, 0.f};
    const engine::Vec3 screen = cam->worldToScreen(at);
    if (auto* rect = cross.getComponent<engine::ui::RectTransform>()) rect->setScreenPosition({screen.x, screen.y});
}

}  // namespace game
