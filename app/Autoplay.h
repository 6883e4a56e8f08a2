#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/MathUtil.h"

namespace engine {
class SceneObject;
class World;
namespace input {
class Input;
}
}  // namespace engine

namespace app {

/// The autoplay bot: plays the game scene the way a person does. It sees what is on the screen (the
/// active panels and their buttons, the visible enemies — active objects tagged "Enemy" —, where the
/// camera looks and where the player's form stands) and acts only as a player can: it clicks buttons,
/// pushes the "Horizontal" / "Vertical" stick and taps the attack keys. Each frame it confirms the
/// mission briefing, walks toward the nearest enemy, fires the rocket ("K") once that enemy is in reach
/// and punches ("Fire1") when it stands next to it. On an outcome panel it takes the next level after a
/// success and restarts after a failure, unless it stops at the first outcome (`--level N --autoplay`).
class Autoplay {
public:
    explicit Autoplay(bool stopAtOutcome);

    /// One look at the screen and one set of inputs, before the frame runs. False once the run should
    /// end: an outcome panel shows and the bot stops at the first outcome.
    bool step(engine::World& world);

    /// The actions taken so far, by kind: `click` (buttons), `walk` (a new enemy walked at), `fire`,
    /// `punch`, `stop` (stick let go); `outcome` is the first outcome panel seen, null before one.
    nlohmann::json report() const;

private:
    enum class Outcome { None, Success, Failure };

    /// Clicks the button at `path` once it has been on screen for a moment; true when clicked.
    bool clickWhenShown(engine::World& world, const char* path, double now);
    void play(engine::World& world, double now);
    void fly(engine::World& world, engine::input::Input& in, const engine::Vec3& to, float distance, float heading, double now);
    void fireReadyWeapons(engine::World& world, engine::input::Input& in, double now);
    void letGo();

    bool m_stopAtOutcome = false;
    Outcome m_outcome = Outcome::None;
    double m_buttonSeen = -1.0;          // when the button the bot waits to click came up
    const engine::SceneObject* m_buttonShown = nullptr;
    const engine::SceneObject* m_quarry = nullptr;  // the enemy walked at
    bool m_engaged = false;  // the bot holds the stick or a key
    bool m_moving = false;
    bool m_fireHeld = false;
    bool m_punchHeld = false;
    bool m_climbHeld = false;
    bool m_descendHeld = false;
    double m_fireReleaseAt = 0.0;
    std::vector<const std::string*> m_heldKeys;  // weapon keys tapped this moment
    double m_nextPunch = 0.0;
    std::vector<engine::SceneObject*> m_found;  // reused every frame: no allocation in play

    int m_clicks = 0;
    int m_walks = 0;
    int m_fires = 0;
    int m_punches = 0;
    int m_stops = 0;
    int m_climbs = 0;
    int m_descents = 0;
};

}  // namespace app
