#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/bot/BotHands.h"
#include "app/bot/BotIntent.h"
#include "app/bot/BotPilot.h"

namespace engine {
class World;
}

namespace app {

/// The autoplay bot: plays the game the way a person does. Its pilot (BotPilot) looks at the screen and
/// decides; its hands turn the decision into input — the keyboard's virtual keys and axes and button
/// clicks, or, in touch mode, fingers on the touch screen only (taps on buttons at their rectangles, a
/// finger dragging the joystick, fingers holding the touch buttons). From the main menu it plays level
/// after level; with `stopAtOutcome` (`--level N --autoplay`) the run ends at the first outcome panel.
class Autoplay {
public:
    enum class Hands { Keys, Touch };

    /// `startLevel`: the level the run starts in (--level N), 0 when the bot picks it in the menus.
    /// `human`: the bot has a person's limits (BotEyes' delay and sight, a thumb's hands), seeded by `seed`.
    Autoplay(bool stopAtOutcome, Hands hands = Hands::Keys, int startLevel = 0, bool human = false,
             std::uint64_t seed = 1);

    /// One look at the screen and one set of inputs, before the frame runs. False once the run should
    /// end: an outcome panel shows and the bot stops at the first outcome.
    bool step(engine::World& world);

    /// The actions taken so far, by kind (`click` panel buttons, `level_pick`, `switch` form changes,
    /// `land`, `walk` a new enemy hunted, `fire`, `power` attacks, `punch`, `boost`, `climb`, `descend`,
    /// `stop`), `hands` ("keys" or "touch"), `outcome` (the first outcome panel seen, null before one),
    /// `level` (the level last started, as its button or --level named it) and `levels` (each level
    /// played: its outcome, the second its HUD first showed and the second it ended).
    nlohmann::json report() const;

private:
    bool m_stopAtOutcome = false;
    bool m_human = false;
    BotPilot m_pilot;
    std::unique_ptr<BotHands> m_hands;
    BotIntent m_intent;
};

}  // namespace app
