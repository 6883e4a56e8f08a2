#pragma once

#include <array>

#include <string>
#include <string_view>
#include <vector>

#include "game/level/FlightStamina.h"
#include "game/level/LevelEvents.h"
#include "game/level/LevelRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
}
namespace engine::character {
class CharacterController;
class Health;
}  // namespace engine::character
namespace engine::minimap {
class MinimapController;
}
namespace engine::ui {
class Canvas;
}  // namespace engine::ui

namespace game {

/// The level controller of the game scene. It picks the level from the stored "CurrentLevel", places
/// and activates the starting form with its skin, fills the target counters and texts, starts the
/// level (at once or after the typed instruction), switches forms, counts kills against the targets,
/// keeps the HUD bars following the active form, and runs the timed success and failure sequences
/// with their payout. `ins` is the newest instance; the class-wide values outlive the scene.
class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> ins;
    std::vector<Levels> levels = std::vector<Levels>(2);
    static inline bool levelUpInProgress = false;
    int RoboTargetsLeft = 0;
    int CarTargetsLeft = 0;
    int TankTargetsLeft = 0;
    int JetTargetsLeft = 0;
    static inline int levelNo = 0;  ///< 0-based index of the running level in `levels`
    static inline int pId = 0;
    static inline int levelScore = 0;      ///< cash earned in the running level
    static inline int countLevelFail = 0;  ///< failures since the last skip, over the whole run
    std::vector<::game::Players> Players;
    engine::Ref<engine::SceneObject> MainCamera;
    engine::Ref<engine::minimap::MinimapController> Map;
    int C_Player = 0;
    engine::Ref<engine::SceneObject> MainControls;
    engine::Ref<engine::ui::Canvas> CanvasHUD;
    engine::Ref<engine::SceneObject> NPC_Cars;
    engine::Ref<engine::SceneObject> NPC_Humans;
    /// The active ground form's character controller ("vTPC"); the flying form has none.
    engine::Ref<engine::character::CharacterController> groundController;
    /// The ground form's controller before the last change between ground forms ("vTPC_old").
    engine::Ref<engine::character::CharacterController> previousGroundController;
    engine::Ref<engine::character::Health> vHC;
    /// The flying form's flight controller ("FC"), a FlightStamina; empty while the flying form has none.
    engine::Ref<engine::Component> flightController;
    std::string Message;

    static void describe(engine::Describe<GameManager>& d);

    // ---- level start ----
    void onCreate() override;
    void onFirstFrame() override;
    void PlayerInit();
    void StartLevel();
    /// Types the translation of the term `s` into the instruction text, 0.08 s of game time a character.
    engine::Routine Wait_String(std::string s);
    void CutSceneEnded();
    /// Applies the stored skin ("setTexture") to every material of form `x`.
    void ReadyPlayer(int x);
    /// Switches to form `NewPlayer`, placing it and carrying health and stamina over as shares of each
    /// form's own maxima (the maxima themselves never change).
    void ActivePlayer(int NewPlayer);
    /// Shows or hides the HUD canvas, the gameplay controls and the main HUD panel. Once the level-end
    /// routine has hidden them, showing is refused for the rest of the level.
    void ToggleCanvasHUD(bool toggle);

    // ---- objectives and outcome ----
    /// Checks the counters after a kill: the level is won when every target kind is down to none.
    void OnEnemyDead();
    /// An enemy reported its death: its kind's counter goes down, then the kill is checked.
    void onEnemyKilled(EnemyKind kind);
    /// A wreck paid a bonus: it goes into `levelScore`.
    void onBonusEarned(int cash);
    void OnPlayerDead();
    /// Starts the success sequence, unless the level already has an outcome (then logged once, ignored).
    void LevelUP(float time);
    /// Starts the failure sequence, unless the level already has an outcome (then logged once, ignored).
    void LevelFail(float time);
    void CalculateStats();
    void PlaySFX(std::string name);
    void onLateUpdate() override;
    void onEnable() override;
    void onDisable() override;
    ~GameManager() override;
    void onPause();
    void onResume();
    void onGameStart();
    void onLevelSkip();
    void onCoins2X();

    /// "success" or "failure": the first outcome sequence started in the running level; empty while none has.
    static const std::string& firstOutcome() { return s_outcome; }
    /// Current health of the active form, or a negative value when it has none.
    float activeHealth() const;
    /// The flying form's stamina, or null while it has no flight controller.
    FlightStamina* flight() const { return dynamic_cast<FlightStamina*>(flightController.get()); }

private:
    engine::Routine LevelEnd(float time, std::string sfx);
    engine::Routine ILevelUp(float time);
    engine::Routine ILevelFailed(float time);
    void refreshTargetTexts();
    void showTargetRows();
    bool validForm(int index, std::string_view what) const;
    /// True (and logged the first time) when an outcome sequence already started in this level.
    bool outcomeTaken(const char* outcome);
    /// The running level's record; an empty record when the table has none at `levelNo`.
    const Levels& level() const;

    static inline std::string s_outcome;
    bool m_subscribed = false;             // to the run's steps in LevelEvents
    bool m_hearsKills = false;             // on LevelEvents::enemyKilled and bonusEarned from creation to removal
    std::array<float, 4> m_targetSlots{};  // the HUD's target rows' heights, top down, as laid out
    bool m_targetSlotsTaken = false;
    bool m_lateOutcomeLogged = false;
    bool m_ended = false;  // the level-end routine has hidden the HUD
};

}  // namespace game
