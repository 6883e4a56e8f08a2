/*
 * Holds a background scene load at its activation step until a timed bar is full; onUpdate
 * advances the bar and releases the load that StartLoading began.
 */
#include "game/progression/Loading.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneLoadOperation.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace game {

void Loading::describe(engine::Describe<Loading>& d) {
    d.field("sceneName", &Loading::sceneName)
        .field("imgLoadingFill", &Loading::imgLoadingFill)
        .field("fillSpeed", &Loading::fillSpeed);
}

void Loading::onFirstFrame() {
    startRoutine(StartLoading());
    m_fill = 0.f;
    if (imgLoadingFill) imgLoadingFill->setFillAmount(0.f);
}

engine::Routine Loading::StartLoading() {
    co_await engine::endOfFrame();
    async = world().loadSceneInBackground(sceneName);
    if (async) async->allowActivation = false;
}

void Loading::onUpdate() {
    // At 0.1 per second this takes about 9.9 s; the next frame snaps to 1.
    if (m_fill < 0.99f) {
        m_fill += time().deltaTime * fillSpeed;
        if (m_fill > 1.f) m_fill = 1.f;
    } else {
        m_fill = 1.f;
        // Set again on each frame after the bar fills, so an operation that StartLoading stores
        // late is released too.
        if (async) async->allowActivation = true;
    }
    if (imgLoadingFill) imgLoadingFill->setFillAmount(m_fill);
}

}  // namespace game
