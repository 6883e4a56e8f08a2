/*
 * Rewrites the world's time scale and physics step together each frame from the Q key; without a
 * current input the normal scale applies.
 */
#include "game/effects/SlowMotion.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace game {

void SlowMotion::describe(engine::Describe<SlowMotion>& d) { d.field("enableSloMo", &SlowMotion::enableSloMo); }

void SlowMotion::onUpdate() {
    if (!enableSloMo) return;
    const engine::input::Input* in = engine::input::Input::current();
    engine::Time& t = world().time();
    t.timeScale = in && in->getPhysicalKey("Q") ? 0.25f : 1.f;
    // Gives a step of 0.25 * 0.02 = 0.005 while the key is held and 0.02 otherwise.
    t.fixedDeltaTime = t.timeScale * 0.02f;
}

}  // namespace game
