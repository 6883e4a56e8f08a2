/*
 * Runs a cut scene's start and completion callbacks. The first frame fires OnStart and, when
 * timed, passes the delay to Complete, which starts one of two routines: Completed fires
 * OnComplete itself, while Deactivate only switches the object off and leaves OnComplete to
 * onDisable.
 */
#include "game/progression/CutSceneManager.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace game {

void CutSceneManager::describe(engine::Describe<CutSceneManager>& d) {
    d.field("timeBased", &CutSceneManager::timeBased)
        .field("time", &CutSceneManager::time)
        .field("completeOnDisable", &CutSceneManager::completeOnDisable)
        .field("OnStart", &CutSceneManager::OnStart)
        .field("OnComplete", &CutSceneManager::OnComplete)
        .method("Complete", &CutSceneManager::Complete);
}

void CutSceneManager::onFirstFrame() {
    OnStart.invoke();
    if (timeBased) Complete(time);
}

void CutSceneManager::Complete(float t) {
    if (completeOnDisable) {
        startRoutine(Deactivate(t));
    } else {
        startRoutine(Completed(t));
    }
}

engine::Routine CutSceneManager::Deactivate(float t) {
    co_await engine::waitRealSeconds(t);
    object().setActive(false);
}

engine::Routine CutSceneManager::Completed(float t) {
    co_await engine::waitRealSeconds(t);
    OnComplete.invoke();
}

void CutSceneManager::onDisable() {
    // Disabling from elsewhere counts as well, even before a delay has run out.
    if (completeOnDisable) OnComplete.invoke();
}

}  // namespace game
