/*
 * Arms a delayed call on the first frame that removes the object; the delay is read at that
 * moment, so later changes to it do not move the removal.
 */
#include "game/effects/TimeToLive.h"

#include "platform/core/World.h"

namespace game {

void TimeToLive::describe(engine::Describe<TimeToLive>& d) {
    d.field("LifeTime", &TimeToLive::LifeTime).method("DestroyGO", &TimeToLive::DestroyGO);
}

void TimeToLive::onFirstFrame() { invoke("DestroyGO", LifeTime); }

void TimeToLive::DestroyGO() { world().remove(object()); }

}  // namespace game
