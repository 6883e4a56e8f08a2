/*
 * Joins the pilot, which decides, to the hands, which act: each step the pilot fills m_intent, the
 * hands apply it, and their result goes back to the pilot.
 */
#include "app/bot/Autoplay.h"

#include "platform/core/World.h"

namespace app {

Autoplay::Autoplay(bool stopAtOutcome, Hands hands, int startLevel, bool human, std::uint64_t seed)
    : m_stopAtOutcome(stopAtOutcome),
      m_human(human),
      m_pilot(startLevel, human, seed),
      m_hands(hands == Hands::Touch ? makeTouchHands() : makeKeyHands()) {
    // The human hands take over the key or touch hands just made, so those must exist first.
    if (human) m_hands = makeHumanHands(std::move(m_hands), seed);
}

bool Autoplay::step(engine::World& world) {
    const double now = world.time().realtimeSinceStartup;
    const BotPilot::Seen seen = m_pilot.look(world, now, !m_stopAtOutcome, m_intent);
    if (seen == BotPilot::Seen::Outcome && m_stopAtOutcome) {
        m_hands->release(world);
        return false;
    }
    // Lets go of held input outside play; a tap may still follow, so panels can be clicked.
    if (seen != BotPilot::Seen::Playing) m_hands->release(world);
    if (m_intent.tap || seen == BotPilot::Seen::Playing) m_pilot.tapped(m_hands->apply(world, m_intent));
    return true;
}

nlohmann::json Autoplay::report() const {
    nlohmann::json r = m_pilot.report();
    r["hands"] = m_hands->kind();
    r["human"] = m_human;
    return r;
}

}  // namespace app
