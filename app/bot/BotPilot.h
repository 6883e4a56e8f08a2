#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot/BotEyes.h"
#include "app/bot/BotIntent.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/nav/NavPath.h"

namespace engine {
class SceneObject;
class World;
namespace touch {
class TouchButton;
}
}  // namespace engine

namespace app {

/// The bot's mind: looks at the screen as a player does and decides what to do with the controls.
///
/// It sees the panels and their buttons (and whether a button is on top where a finger would tap it),
/// the HUD's target counts, stamina bar and form controls, the touch buttons and their reload gauges,
/// the enemies marked on the minimap, the camera and its own form. It answers with a BotIntent; the
/// hands carry it out. The pilot confirms briefings and prompts, closes ads once they can be closed,
/// goes from the main menu through the level selection into the current level, hunts the remaining
/// target kinds in the fitting form (taking off in the jet for jets, landing to transform back for
/// ground targets), aims, fires, boosts and uses the power attack, and on an outcome panel takes the
/// next level or restarts.
class BotPilot {
public:
    enum class Seen { Nothing, Panel, Playing, Outcome };

    /// `startLevel`: the level the run starts in (--level), 0 when the bot starts it from the menus.
    /// `human`: it sees only what a person would (BotEyes) and keeps no beat a person could not: its
    /// taps and punches come a little early or late, seeded by `seed`.
    explicit BotPilot(int startLevel = 0, bool human = false, std::uint64_t seed = 1);

    /// One look at the screen at `now` (real seconds), before the frame runs. Fills `intent` (cleared
    /// first). With `answerOutcome` false an outcome panel is only looked at, not answered.
    Seen look(engine::World& world, double now, bool answerOutcome, BotIntent& intent);
    /// The hands report whether the tap of the last intent went through.
    void tapped(bool wentThrough);

    /// The actions taken so far, by kind, and the outcome of each level played.
    nlohmann::json report() const;
    /// The first outcome seen: "success", "failure" or empty.
    std::string_view firstOutcome() const;

private:
    enum class Form { None, Robot, Car, Jet };
    enum class Outcome : unsigned char { None, Success, Failure };
    enum class TapKind : unsigned char { None, Panel, Switch, Level };

    struct Counts {
        int click = 0, levelPick = 0, switches = 0, walks = 0, fires = 0, power = 0, punches = 0;
        int boosts = 0, climbs = 0, descents = 0, landings = 0, stops = 0;
    };
    struct LevelResult {
        int level = 0;
        Outcome outcome = Outcome::None;
        double started = -1.0;  ///< when the level's HUD first showed; -1 when it never did
        double at = 0.0;
    };
    struct Targets {
        int ground = -1;  ///< robots, cars and tanks left on the HUD; -1 when the HUD shows none
        int robots = -1;
        int jets = -1;
    };

    bool tapWhenShown(engine::World& world, engine::SceneObject* buttonObject, double now, TapKind kind,
                      BotIntent& intent, double readTime);
    void noteOutcome(Outcome outcome, double now);
    bool pickLevel(engine::World& world, engine::SceneObject& grid, double now, BotIntent& intent);
    void play(engine::World& world, engine::SceneObject& ui, double now, BotIntent& intent);
    void walk(engine::SceneObject& controls, const engine::SceneObject& player, const engine::Vec3& to, float distance,
              float reach, double now, BotIntent& intent, float stamina, bool canPunch);
    void fly(engine::SceneObject& controls, const engine::SceneObject& player, const engine::Vec3& to, float distance,
             bool landing, double now, BotIntent& intent, float stamina);
    void fireReadyWeapons(engine::SceneObject& controls, float distance, bool facing, double now, BotIntent& intent);
    void holdStick(engine::SceneObject& controls, engine::Vec2 deflection, BotIntent& intent);
    void holdKey(engine::SceneObject& controls, std::string_view key, bool hold, bool& wasHeld, int& counter,
                 BotIntent& intent);
    Targets readTargets(engine::SceneObject& ui) const;
    float readStamina(engine::SceneObject& ui) const;
    void calm();
    void search(engine::SceneObject& controls, bool flying, double now, BotIntent& intent);
    /// A moment's length as a person's thumb keeps it: `length` exactly, or give or take a little.
    double loosely(double length, double spread);

    int m_level = 0;  // the level being played, as its button or the run's start named it
    bool m_outcomeNoted = false;
    double m_attemptStart = -1.0;        // when the level being played first showed its HUD
    std::vector<LevelResult> m_results;  // one entry per level played; reserved, grows once per level

    double m_buttonSeen = -1.0;  // when the button the bot waits to tap came up
    const engine::SceneObject* m_buttonShown = nullptr;
    TapKind m_pendingTap = TapKind::None;
    int m_pendingLevel = 0;

    Form m_form = Form::None;
    double m_formSince = 0.0;     // when the current form's controls came up
    double m_lastPlayed = -1.0;   // the last moment the level's HUD showed
    double m_groundSeenAt = 0.0;  // the last moment a ground enemy was in sight
    float m_groundY = 0.f;        // where the ground forms last stood
    const engine::SceneObject* m_quarry = nullptr;
    bool m_moving = false;
    bool m_landing = false;
    bool m_boostHeld = false;
    bool m_climbHeld = false;
    bool m_descendHeld = false;
    double m_tapUntil = 0.0;  // weapon buttons held until then
    std::array<engine::Ref<engine::touch::TouchButton>, BotIntent::kMaxHeld> m_tapped{};
    int m_tappedCount = 0;
    double m_nextPunch = 0.0;
    double m_punchUntil = 0.0;
    engine::nav::NavPath m_route;  // the way to the enemy hunted on the ground; its buffer is reused
    double m_routeAt = 0.0;
    const engine::SceneObject* m_routeFor = nullptr;
    std::vector<engine::SceneObject*> m_found;  // reused every frame: no allocation in play
    BotEyes m_eyes;
    std::vector<BotEyes::Sighting> m_seen;  // reused every frame
    engine::Random m_random;
    double m_lostSince = -1.0;  // since when no enemy to hunt is known while targets are left
    double m_readyAt = -1.0;    // a gauge came full; a person taps its button a moment later
    Counts m_counts;
};

}  // namespace app
