/*
 * Decides each frame whether its object belongs in the screenTargets list of the active form's
 * AimAssist. lookUpPlayer finds that form through GameManager and caches its index, body and aim;
 * onUpdate repeats the lookup when the index changes, then measures distance and angle and joins
 * or leaves the list. Being disabled also leaves the list.
 */
#include "game/player/TargetScript.h"

#include <algorithm>

#include "game/level/GameManager.h"
#include "game/player/AimAssist.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace game {

void TargetScript::describe(engine::Describe<TargetScript>& d) {
    d.field("practiceRadius", &TargetScript::practiceRadius)
        .method("AddTarget", &TargetScript::AddTarget)
        .method("RemoveTarget", &TargetScript::RemoveTarget);
}

void TargetScript::onEnable() { lookUpPlayer(); }

void TargetScript::onDisable() { RemoveTarget(); }

void TargetScript::withdraw() {
    // Leaves the list explicitly before the component is switched off and its updates end.
    RemoveTarget();
    setEnabled(false);
}

void TargetScript::lookUpPlayer() {
    engine::log("Getting New player");
    GameManager* gm = GameManager::ins.get();
    // Enabled before the level controller of its scene exists (scene objects are created in order):
    // look again once it does, rather than stay passive for good.
    m_waitingForLevel = gm == nullptr;
    if (!gm) return;
    cPlayer = gm->C_Player;
    // An index outside the table leaves the previously found body and aim untouched.
    if (cPlayer < 0 || cPlayer >= static_cast<int>(gm->Players.size())) return;
    engine::SceneObject* body = gm->Players[static_cast<std::size_t>(cPlayer)].player.get();
    AimAssist* found = body ? body->getComponent<AimAssist>() : nullptr;
    if (found) {
        player = body;
        aim = found;
        UsesAim = true;
    } else {
        // onUpdate returns on this flag before it compares form indices, so a later form change
        // alone does not trigger another lookup.
        UsesAim = false;
    }
}

void TargetScript::onUpdate() {
    if (m_waitingForLevel) lookUpPlayer();
    const engine::render::Camera* cam = engine::render::Camera::main();
    if (!cam || !UsesAim) return;
    GameManager* gm = GameManager::ins.get();
    if (!aim || (gm && cPlayer != gm->C_Player)) {
        lookUpPlayer();
        engine::log("Finding player");
    }
    const engine::Vec3 here = transform().position();
    if (player) dist = engine::distance(here, player->transform().position());
    // Measured at the camera, not at the player: a target 10 units ahead and 5 aside is about 26.6
    // degrees off and is listed, one 6 aside is about 31 and is not.
    angle = engine::angle(cam->transform().forward(), here - cam->transform().position());
    if (!aim) return;
    // The distance is to the player's body; a radius of 0 or less switches this limit off.
    const bool inPracticeArea = practiceRadius <= 0.f || dist < practiceRadius;
    if (dist < aim->assistRange && inPracticeArea) {
        isInRange = angle < kConeDegrees;
        if (angle < kConeDegrees) {
            // AddTarget appends without looking for duplicates, so this test is what keeps one
            // entry per object from frame to frame.
            if (!listed()) AddTarget();
            return;
        }
    }
    // Reached when the target is too far away, outside its practice area or outside the cone.
    isInRange = false;
    if (listed()) RemoveTarget();
}

bool TargetScript::listed() const {
    if (!aim) return false;
    const auto& list = aim->screenTargets;
    return std::any_of(list.begin(), list.end(), [this](const auto& r) { return r.get() == &object(); });
}

void TargetScript::AddTarget() {
    if (aim) aim->screenTargets.emplace_back(&object());
}

void TargetScript::RemoveTarget() {
    if (!UsesAim || !aim) return;
    auto& list = aim->screenTargets;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& r) { return r.get() == &object(); }),
               list.end());
    // The chosen target is cleared whichever object it was, even if this one was not listed.
    aim->target.reset();
}

}  // namespace game
