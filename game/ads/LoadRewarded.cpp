/*
 * Counts frame time down and, at the end of each interval, has the live sequencer poll its
 * rewarded adapters.
 */
#include "game/ads/LoadRewarded.h"

#include "game/ads/AdsSequence.h"
#include "platform/core/Time.h"

namespace game {

void LoadRewarded::describe(engine::Describe<LoadRewarded>& d) { d.field("interval", &LoadRewarded::interval); }

// Overrides the default and any value the scene gave the field.
void LoadRewarded::onFirstFrame() { interval = 5.f; }

void LoadRewarded::onUpdate() {
    if (interval > 0.f) {
        interval -= time().deltaTime;
        return;
    }
    interval = 5.f;
    AdsSequence* s = AdsSequence::instance.get();
    if (s && !s->NoInternet) s->LoadRewarded();
}

}  // namespace game
