/*
 * Runs one level from setup to outcome. `onCreate` picks the level and subscribes to kills;
 * `onFirstFrame` fills the target counters, then calls `PlayerInit` and `StartLevel`. Each kill
 * lowers a counter, and `OnEnemyDead` ends the level when none are left; a player's death ends it
 * through `OnPlayerDead`. Both ends share `s_outcome`, which admits only the first, and finish in
 * timed routines. `C_Player` names the active form and decides whether health and stamina come
 * from `groundController` or from `vHC` and the flight controller.
 */
#include "game/level/GameManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "game/level/GlobalValue.h"
#include "game/level/LevelProgress.h"
#include "game/level/LevelScreens.h"
#include "game/level/LevelSounds.h"
#include "game/level/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/Texture.h"
#include "platform/packages/character/CharacterController.h"
#include "platform/packages/character/Health.h"
#include "platform/packages/i18n/Localize.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/packages/minimap/MinimapController.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using engine::character::CharacterController;
using engine::character::Health;

namespace {

void linkFlight(engine::Ref<engine::Component>& fc, engine::SceneObject& body) {
    // The stamina interface is cast across to the component base so that a component reference can
    // hold it; a body without one passes through the cast as null.
    fc = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(body.getComponent<FlightStamina>()));
}

/// The flight controller's stamina; false when the flying form has none.
bool flightStamina(const FlightStamina* fc, float& stamina, float& maxStamina) {
    // On false both outputs keep what the caller put in them.
    if (!fc) return false;
    stamina = fc->flightStamina();
    maxStamina = fc->flightMaxStamina();
    return true;
}

// Skips a null text, so callers can pass the result of `hud` unchecked.
void setText(engine::ui::Text* t, std::string value) {
    if (t) t->setText(std::move(value));
}

/// One of the HUD's texts or bars as the game's screens lay it out; null without screens.
template <class T>
T* hud(T* (LevelScreens::*which)() const) {
    // The screens are looked up on each call instead of being stored. `which` is a member pointer,
    // so this one helper serves texts and bars alike.
    const LevelScreens* screens = LevelScreens::current();
    return screens ? (screens->*which)() : nullptr;
}

// A total of 5 with 2 left reads "3 / 5".
std::string progress(int total, int left) { return std::to_string(total - left) + " / " + std::to_string(total); }

// An unset reference, or an object without a Button, is passed over.
void setInteractable(const engine::Ref<engine::SceneObject>& o, bool value) {
    if (!o) return;
    if (auto* b = o->getComponent<engine::ui::Button>()) b->interactable = value;
}

void setActive(const engine::Ref<engine::SceneObject>& o, bool value) {
    if (o) o->setActive(value);
}

// Covers the given share of the remaining distance: from 0 toward 1 at rate 0.25 gives 0.25, then
// 0.4375. The clamp keeps a long frame from overshooting the target.
float towards(float current, float target, float rate) {
    return current + (target - current) * std::clamp(rate, 0.f, 1.f);
}

// A maximum of 0 or less gives 0 instead of a division by zero.
float ratio(float value, float max) { return max > 0.f ? value / max : 0.f; }

/// Health and stamina a form leaves with, as shares (0..1) of its own maxima.
struct Vitals {
    float health = 0.f;
    float stamina = 0.f;
    // The flags tell a share of 0 from one that was not read, so `ActivePlayer` leaves the new
    // form's value alone when the old form had none to give.
    bool hasHealth = false;
    bool hasStamina = false;
};

// A value above its maximum is carried over as a full share.
float share(float value, float max) { return std::clamp(ratio(value, max), 0.f, 1.f); }

/// The carried share of a form's maximum health in whole points. A living form arrives alive: a
/// sliver of health that rounds down to 0 would otherwise kill it in the middle of the switch.
float carriedHealth(float healthShare, float maxHealth) {
    // Half of 75 gives 37. A share of 0.004 of 100 rounds down to 0 and is lifted to 1; the inner
    // minimum keeps that lift within a maximum below 1. A share of 0 stays 0.
    const float points = std::floor(healthShare * maxHealth);
    return healthShare > 0.f ? std::max(points, std::min(1.f, maxHealth)) : points;
}

}  // namespace

void GameManager::describe(engine::Describe<GameManager>& d) {
    // Some registered names differ from their members, such as vTPC for `groundController` and FC
    // for `flightController`. The string is the name seen from outside the class, so it has to
    // stay when a member is renamed.
    d.field("levels", &GameManager::levels)
        .field("RoboTargetsLeft", &GameManager::RoboTargetsLeft)
        .field("CarTargetsLeft", &GameManager::CarTargetsLeft)
        .field("TankTargetsLeft", &GameManager::TankTargetsLeft)
        .field("JetTargetsLeft", &GameManager::JetTargetsLeft)
        .field("Players", &GameManager::Players)
        .field("MainCamera", &GameManager::MainCamera)
        .field("Map", &GameManager::Map)
        .field("C_Player", &GameManager::C_Player)
        .field("MainControls", &GameManager::MainControls)
        .field("CanvasHUD", &GameManager::CanvasHUD)
        .field("NPC_Cars", &GameManager::NPC_Cars)
        .field("NPC_Humans", &GameManager::NPC_Humans)
        .field("vTPC", &GameManager::groundController)
        .field("vTPC_old", &GameManager::previousGroundController)
        .field("vHC", &GameManager::vHC)
        .field("FC", &GameManager::flightController)
        .field("Message", &GameManager::Message)
        .method("PlayerInit", &GameManager::PlayerInit)
        .method("StartLevel", &GameManager::StartLevel)
        .method("CutSceneEnded", &GameManager::CutSceneEnded)
        .method("ReadyPlayer", &GameManager::ReadyPlayer)
        .method("ActivePlayer", &GameManager::ActivePlayer)
        .method("ToggleCanvasHUD", &GameManager::ToggleCanvasHUD)
        .method("OnEnemyDead", &GameManager::OnEnemyDead)
        .method("OnPlayerDead", &GameManager::OnPlayerDead)
        .method("LevelUP", &GameManager::LevelUP)
        .method("LevelFail", &GameManager::LevelFail)
        .method("CalculateStats", &GameManager::CalculateStats)
        .method("PlaySFX", &GameManager::PlaySFX)
        .method("onPause", &GameManager::onPause)
        .method("onResume", &GameManager::onResume)
        .method("onGameStart", &GameManager::onGameStart)
        .method("onLevelSkip", &GameManager::onLevelSkip)
        .method("onCoins2X", &GameManager::onCoins2X);
}

// Answers an index outside the table with one shared empty entry, so callers can use the reference
// without a check of their own.
const Levels& GameManager::level() const {
    static const Levels kNone;
    if (levelNo < 0 || levelNo >= static_cast<int>(levels.size())) return kNone;
    return levels[static_cast<std::size_t>(levelNo)];
}

// ---- level start ----

void GameManager::onCreate() {
    // Takes the place of any earlier controller, which from now on ignores kills and bonuses.
    ins = engine::Ref<GameManager>(this);
    // Kills count while the controller exists, enabled or not, as the level's enemies die whatever
    // the controller's state.
    LevelEvents::enemyKilled.subscribe(this, &GameManager::onEnemyKilled);
    LevelEvents::bonusEarned.subscribe(this, &GameManager::onBonusEarned);
    // Tells the destructor that these two subscriptions exist. `onDisable` leaves them alone, so
    // only the destructor ends them.
    m_hearsKills = true;
    // Menus are created only when there are none yet; a set that outlived an earlier level is used
    // again.
    if (!LevelScreens::current()) {
        if (engine::SceneObject* tpl = world().templateObject("resources/UIManager")) {
            world().instantiate(*tpl);
        } else {
            engine::log("GameManager: no \"UIManager\" template in resources; the level runs without menus");
        }
    }
    if (LevelScreens* screens = LevelScreens::current()) screens->levelCreated();

    levelNo = GlobalValue::CurrentLevel();
    pId = GlobalValue::PlayerId();
    // The stored level counts from 1 and the table from 0, so a stored 3 plays `levels[2]`.
    levelNo = levelNo - 1;
    // A stored level outside the table (an old store, a hand-edited one) plays the nearest level there is.
    const int last = std::max(0, static_cast<int>(levels.size()) - 1);
    // With ten levels, a stored 14 becomes index 13 and is clamped to 9, and a stored 0 becomes -1
    // and is clamped to 0. For an empty table the index ends at 0, which `level` answers with its
    // empty entry.
    if (levelNo < 0 || levelNo > last) {
        const int chosen = std::clamp(levelNo, 0, last);
        engine::logf("CurrentLevel {} is outside the {} levels of the table; playing level {}", levelNo + 1,
                     levels.size(), chosen + 1);
        levelNo = chosen;
    }
    // The controls stay hidden until `ToggleCanvasHUD(true)` shows them.
    setActive(MainControls, false);
    engine::log("Level : " + std::to_string(levelNo));
}

void GameManager::onFirstFrame() {
    world().time().timeScale = 1.f;
    levelScore = 0;
    levelUpInProgress = false;
    // A text left in here would make `outcomeTaken` refuse every result of the new level.
    s_outcome.clear();
    m_lateOutcomeLogged = false;
    m_ended = false;
    if (levels.empty()) {
        engine::log("GameManager: the level table is empty; nothing to play");
        return;
    }
    const Levels& l = level();
    // The counters have to be filled before `PlayerInit`, which writes them to the HUD.
    RoboTargetsLeft = l.RoboTargets;
    CarTargetsLeft = l.CarTargets;
    TankTargetsLeft = l.TankTargets;
    JetTargetsLeft = l.JetTargets;
    PlayerInit();
    StartLevel();
}

// Tests the range before indexing and the body as well, so after a true result callers may use
// `Players[index].player` directly. `what` only names the source of the index in the log.
bool GameManager::validForm(int index, std::string_view what) const {
    if (index >= 0 && index < static_cast<int>(Players.size()) && Players[static_cast<std::size_t>(index)].player)
        return true;
    engine::logf("GameManager: {} names form {}, but the form table has no body at that index", what, index);
    return false;
}

void GameManager::PlayerInit() {
    engine::log("Player : " + std::to_string(pId + 1));
    C_Player = level().playerNo;
    if (validForm(C_Player, "the level's playerNo")) {
        ::game::Players& p = Players[static_cast<std::size_t>(C_Player)];
        p.player->setActive(true);
        setActive(p.PlayerControls, true);
        // The button of the form in use is locked; `ActivePlayer` moves the lock at each change.
        setInteractable(p.SwitchBtn, false);
        MainCamera = p.PlayerCam;
        if (Map) Map->setTarget(p.player->transform());
        // Every form wears the chosen skin from the start: the transformation rig shows the next form's
        // model (sharing its materials) before that form is activated, and must not show the default.
        for (int form = 0; form < static_cast<int>(Players.size()); ++form) {
            if (form != C_Player) ReadyPlayer(form);
        }
        // The active form comes last, so where forms share a material it is this form's texture
        // that remains.
        ReadyPlayer(C_Player);
        // The jet form has its health in a `Health` component and its stamina in the flight
        // controller; the other forms have both in their CharacterController.
        if (C_Player == kJetForm) {
            vHC = engine::Ref<Health>(engine::character::findHealth(*p.player));
            linkFlight(flightController, *p.player);
        } else {
            groundController = engine::Ref<CharacterController>(p.player->getComponent<CharacterController>());
        }
        // A level without a start point leaves the body where the scene placed it.
        if (level().playerPos) {
            const engine::Transform& start = level().playerPos->transform();
            p.player->transform().setPositionAndRotation(start.position(), start.rotation());
        }
    }
    // Also reached when the form is not valid, so the counters appear in either case.
    refreshTargetTexts();
}

void GameManager::refreshTargetTexts() {
    const Levels& l = level();
    setText(hud(&LevelScreens::carTargetsText), progress(l.CarTargets, CarTargetsLeft));
    setText(hud(&LevelScreens::robotTargetsText), progress(l.RoboTargets, RoboTargetsLeft));
    setText(hud(&LevelScreens::tankTargetsText), progress(l.TankTargets, TankTargetsLeft));
    setText(hud(&LevelScreens::jetTargetsText), progress(l.JetTargets, JetTargetsLeft));
    showTargetRows();
}

void GameManager::showTargetRows() {
    // Each counter is the text of one HUD row; a level without a kind shows no row of it (no "0 / 0"),
    // and the rows it has close up from the top.
    const Levels& l = level();
    // The order of the entries is the order of the rows on screen from the top: robots, cars,
    // tanks, jets.
    const std::array<std::pair<engine::ui::Text*, int>, 4> rows{{{hud(&LevelScreens::robotTargetsText), l.RoboTargets},
                                                                 {hud(&LevelScreens::carTargetsText), l.CarTargets},
                                                                 {hud(&LevelScreens::tankTargetsText), l.TankTargets},
                                                                 {hud(&LevelScreens::jetTargetsText), l.JetTargets}}};
    std::array<engine::ui::RectTransform*, 4> rects{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Transform* row = rows[i].first ? rows[i].first->transform().parent() : nullptr;
        rects[i] = row ? row->object().getComponent<engine::ui::RectTransform>() : nullptr;
        if (!rects[i]) return;  // a HUD laid out otherwise keeps its rows as they are
    }
    // The rows outlive the level with the menu manager: they are dealt the same four heights again,
    // the shown ones from the top and the hidden ones below, so the next level finds the same heights.
    if (!m_targetSlotsTaken) {
        for (std::size_t i = 0; i < rects.size(); ++i) m_targetSlots[i] = rects[i]->anchoredPosition.y;
        // Sorted from the largest y down, so slot 0 is the top row.
        std::sort(m_targetSlots.begin(), m_targetSlots.end(), std::greater<>());
        m_targetSlotsTaken = true;
    }
    std::size_t slot = 0;
    // Shown rows are dealt first, hidden ones second. With only cars and jets in the level, cars
    // take slot 0 and jets slot 1, then robots and tanks take 2 and 3. Each row matches exactly
    // one pass, so `slot` stays within the four heights.
    for (const bool shownPass : {true, false}) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool shown = rows[i].second > 0;
            if (shown != shownPass) continue;
            rects[i]->object().setActive(shown);
            rects[i]->anchoredPosition.y = m_targetSlots[slot++];
        }
    }
}

// Runs from `onFirstFrame` and again from `CutSceneEnded`, so a step added here has to bear
// repeating.
void GameManager::StartLevel() {
    setActive(MainCamera, true);
    const Levels& l = level();
    if (l.hasEvent) l.EventLevelStart.invoke();
    setActive(NPC_Cars, true);
    setActive(NPC_Humans, true);
    // The return in this branch holds back `levelStarted` and `gameStart` while the instruction is
    // on screen, and with them the HUD that `onGameStart` shows.
    if (l.hasIns && !l.instruction.empty()) {
        if (LevelScreens* screens = LevelScreens::current()) screens->instructionShown();
        startRoutine(Wait_String(l.instruction));
        return;
    }
    if (LevelScreens* screens = LevelScreens::current()) screens->levelStarted();
    LevelEvents::gameStart.raise();
}

// Types the instruction out at one character per 0.08 seconds, so 50 characters take about 4
// seconds. The text is taken by value, since a coroutine can run on after its caller's argument is
// gone.
engine::Routine GameManager::Wait_String(std::string s) {
    engine::ui::Text* txtIns = hud(&LevelScreens::instructionText);
    if (!txtIns) co_return;
    if (auto* loc = txtIns->object().getComponent<engine::i18n::Localize>()) {
        loc->setTerm(s);
    } else {
        txtIns->setText(engine::i18n::Translations::of(world()).translate(s));
    }
    // The text is read back from the label, whichever branch set it, and the label is then emptied
    // for the typing to start.
    Message = txtIns->text;
    txtIns->setText("");
    // One character at a time; a character of several UTF-8 bytes goes in whole.
    std::size_t i = 0;
    while (i < Message.size()) {
        std::size_t n = 1;
        // The first byte of a UTF-8 character gives its length: 0xC3 starts a character of two
        // bytes, 0xE2 one of three. Without the unsigned cast such bytes would be negative where
        // char is signed, and each would count as a character of its own.
        const auto lead = static_cast<unsigned char>(Message[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        // A character cut off at the end of the text takes only the bytes that are left.
        n = std::min(n, Message.size() - i);
        // The HUD may have gone while the routine waited.
        txtIns = hud(&LevelScreens::instructionText);
        if (!txtIns) co_return;
        txtIns->text.append(Message, i, n);
        i += n;
        co_await engine::waitSeconds(0.08);
    }
}

void GameManager::CutSceneEnded() {
    engine::log("Cut Scene Ended");
    StartLevel();
}

void GameManager::ReadyPlayer(int x) {
    // The preference is read on each call, so a skin chosen since the last one is picked up.
    const int tex = engine::prefs().getInt(keys::kSetTexture);
    engine::log("Tex : " + std::to_string(tex));
    if (x < 0 || x >= static_cast<int>(Players.size())) return;
    for (const PlayerModifications& m : Players[static_cast<std::size_t>(x)].PlayerData) {
        if (tex < 0 || tex >= static_cast<int>(m.TextureVal.size())) {
            engine::logf("GameManager: skin {} has no texture for form {}; its material keeps its texture", tex, x);
            // Only this material is skipped; the form's other materials still get their textures.
            continue;
        }
        const auto& texture = m.TextureVal[static_cast<std::size_t>(tex)];
        if (m.MaterialVal) m.MaterialVal->setMainTexture(texture);
        engine::log(texture ? texture->name : std::string("(none)"));
    }
}

// Moves play to another form and carries health, stamina and place over from the old one.
// `C_Player` has to name the old form until its values have been read and the branches below have
// run, so it changes only near the end.
void GameManager::ActivePlayer(int NewPlayer) {
    if (!validForm(NewPlayer, "ActivePlayer") || !validForm(C_Player, "the active form")) return;
    ::game::Players& next = Players[static_cast<std::size_t>(NewPlayer)];
    ::game::Players& current = Players[static_cast<std::size_t>(C_Player)];

    MainCamera = next.PlayerCam;
    setActive(MainCamera, true);
    for (::game::Players& p : Players) {
        // All forms are first set to the unselected state, then the new one is set apart below, so
        // the result does not depend on which controls were on before.
        setActive(p.PlayerControls, false);
        setInteractable(p.SwitchBtn, true);
    }
    // The old body goes off before the new one comes on, so the two are not active together.
    current.player->setActive(false);
    setActive(current.PlayerControls, false);
    setInteractable(next.SwitchBtn, false);
    // Activated before the carried values are written, so they replace whatever the form sets up
    // as it is enabled.
    next.player->setActive(true);
    setActive(next.PlayerControls, true);

    // What the old form had left, as shares of its own maxima: every form keeps its own maxima, so a
    // form switch never makes any of them grow.
    Vitals was;
    // The jet's health and stamina come from two components, and either can be missing alone, so
    // each has its own flag. A ground form gives both or neither.
    if (C_Player == kJetForm) {
        // The comma keeps both assignments under the one condition.
        if (vHC) was.health = share(vHC->currentHealth, vHC->maxHealth), was.hasHealth = true;
        float stamina = 0.f, maxStamina = 0.f;
        if (flightStamina(flight(), stamina, maxStamina))
            was.stamina = share(stamina, maxStamina), was.hasStamina = true;
    } else if (groundController) {
        was.health = share(groundController->currentHealth, groundController->maxHealth);
        was.stamina = share(groundController->currentStamina, groundController->maxStamina);
        was.hasHealth = was.hasStamina = true;
    }

    if (NewPlayer == kJetForm) {
        vHC = engine::Ref<Health>(engine::character::findHealth(*next.player));
        linkFlight(flightController, *next.player);
        if (vHC && was.hasHealth) vHC->changeHealth(carriedHealth(was.health, vHC->maxHealth));
        if (FlightStamina* fc = flight(); fc && was.hasStamina)
            fc->setFlightStamina(was.stamina * fc->flightMaxStamina());
        const engine::Transform& from = current.player->transform();
        // The jet takes over 5 units above the body it replaces: from y 2 it starts at 7.
        next.player->transform().setPositionAndRotation(from.position() + engine::Vec3(0.f, 5.f, 0.f), from.rotation());
    } else {
        if (C_Player == kJetForm) {
            // Takes the jet's 5 units off again. The old body is lowered before its position is
            // read below, so a jet at y 25 hands over at 20.
            current.player->transform().translate(engine::Vec3(0.f, -5.f, 0.f), true);
        } else {
            // Only a change between two ground forms records the controller left behind; coming
            // back from the jet keeps the earlier entry.
            previousGroundController = groundController;
        }
        groundController = engine::Ref<CharacterController>(next.player->getComponent<CharacterController>());
        const engine::Transform& from = current.player->transform();
        next.player->transform().setPositionAndRotation(from.position(), from.rotation());
        if (groundController) {
            // Health is passed as the new value, stamina below as the difference from what the
            // form has: half of 200 with 150 on hand passes -50.
            if (was.hasHealth) groundController->changeHealth(carriedHealth(was.health, groundController->maxHealth));
            if (was.hasStamina)
                groundController->changeStamina(was.stamina * groundController->maxStamina -
                                                groundController->currentStamina);
        }
    }
    // From here on `activeHealth` and the bars follow the new form.
    C_Player = NewPlayer;
    if (Map) Map->setTarget(next.player->transform());
    ReadyPlayer(C_Player);
    ToggleCanvasHUD(true);
}

void GameManager::ToggleCanvasHUD(bool toggle) {
    // Once the outcome has taken the HUD away, the outcome panel stays alone on the screen: a form
    // change finishing late, or a resume, brings nothing back over it.
    if (toggle && m_ended) return;
    if (CanvasHUD) CanvasHUD->setEnabled(toggle);
    setActive(MainControls, toggle);
    if (LevelScreens* screens = LevelScreens::current()) screens->showMainPanel(toggle);
}

// ---- objectives and outcome ----

void GameManager::OnEnemyDead() {
    refreshTargetTexts();
    // Counts at or below 0 are met, since kills beyond the target take a counter negative. The
    // test also runs after a bystander's death, which changes no counter.
    if (JetTargetsLeft <= 0 && CarTargetsLeft <= 0 && RoboTargetsLeft <= 0 && TankTargetsLeft <= 0 &&
        !levelUpInProgress) {
        // The HUD goes after 2.5 seconds and the result screen follows at 3.5.
        LevelUP(2.5f);
    }
}

void GameManager::onEnemyKilled(EnemyKind kind) {
    // Only the newest controller keeps the level's account (the one `ins` names).
    if (ins.get() != this) return;
    switch (kind) {
        case EnemyKind::Robot: RoboTargetsLeft -= 1; break;
        case EnemyKind::Car: CarTargetsLeft -= 1; break;
        case EnemyKind::Tank: TankTargetsLeft -= 1; break;
        case EnemyKind::Jet: JetTargetsLeft -= 1; break;
        case EnemyKind::Bystander: break;
    }
    OnEnemyDead();
}

void GameManager::onBonusEarned(int cash) {
    // Raises only the level's own score; `CalculateStats` is what adds that to the stored total.
    if (ins.get() == this) levelScore += cash;
}

void GameManager::OnPlayerDead() { LevelFail(2.f); }

void GameManager::LevelUP(float time) {
    if (outcomeTaken("success")) return;
    levelUpInProgress = true;
    // The outcome is claimed before the routines start, so a later call ends at the check above
    // and cannot start a second pair.
    s_outcome = "success";
    startRoutine(LevelEnd(time, "LevelUp"));
    startRoutine(ILevelUp(time));
}

void GameManager::LevelFail(float time) {
    if (outcomeTaken("failure")) return;
    s_outcome = "failure";
    startRoutine(LevelEnd(time, "LevelFail"));
    startRoutine(ILevelFailed(time));
}

bool GameManager::outcomeTaken(const char* outcome) {
    // An empty text means that the level is still open.
    if (s_outcome.empty()) return false;
    // A level has one outcome: a death once the success sequence runs (a bomb still falling, a shell
    // on its way) or a kill once the failure sequence runs neither changes it nor pays a second time.
    if (!m_lateOutcomeLogged) {
        m_lateOutcomeLogged = true;
        engine::logf("GameManager: the level's outcome is already {}; the later {} is ignored", s_outcome, outcome);
    }
    return true;
}

engine::Routine GameManager::LevelEnd(float time, std::string sfx) {
    co_await engine::waitSeconds(time);
    ToggleCanvasHUD(false);
    // From here on `ToggleCanvasHUD(true)` does nothing. During the wait above the HUD can still
    // be shown, as play goes on until the outcome takes it away.
    m_ended = true;
    if (engine::SceneObject* music = world().find("Music")) {
        if (auto* source = music->getComponent<engine::audio::AudioSource>()) source->stop();
    }
    PlaySFX(sfx);
}

engine::Routine GameManager::ILevelUp(float time) {
    // Starts together with `LevelEnd` and waits a second longer, so the HUD is gone and the music
    // stopped before the result appears.
    co_await engine::waitSeconds(time + 1.0);
    CalculateStats();
    // `levelNo` counts from 0, so the argument is true for the second, fourth and sixth level of
    // the table. The statistics come first so that the cash text is filled in when the panel
    // opens.
    if (LevelScreens* screens = LevelScreens::current()) screens->levelWon(levelNo % 2 != 0);
}

engine::Routine GameManager::ILevelFailed(float time) {
    // Counted before the wait, so the failure is on record even if the routine does not get to its
    // end.
    countLevelFail = countLevelFail + 1;
    co_await engine::waitSeconds(time + 1.5);
    CalculateStats();
    // True from the second counted failure on; `onLevelSkip` sets the count back to 0.
    if (LevelScreens* screens = LevelScreens::current()) screens->levelFailed(countLevelFail >= 2);
}

void GameManager::CalculateStats() {
    const Levels& l = level();
    const int destroyed = (l.RoboTargets - RoboTargetsLeft) + (l.TankTargets - TankTargetsLeft) +
                          (l.CarTargets - CarTargetsLeft) + (l.JetTargets - JetTargetsLeft);
    // Five destroyed targets give 496. With none the result is -4, and the check below keeps it
    // from lowering the score.
    const int bonus = destroyed * 100 - 4;
    if (bonus > 0) levelScore = levelScore + bonus;
    engine::Prefs& store = engine::prefs();
    // Adds to the stored total, so each call pays the score again. `outcomeTaken` sees to it that
    // only one of the two outcome routines is started.
    store.setInt(keys::kScore, store.getInt(keys::kScore) + levelScore);
    // Both panels get the amount, since this method does not know which of them will open.
    setText(hud(&LevelScreens::successCashText), std::to_string(levelScore));
    setText(hud(&LevelScreens::failCashText), std::to_string(levelScore));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): designers call it by name; the binding passes by value
void GameManager::PlaySFX(std::string name) {
    // The hook is tested before it is called, as it may be unset; an effect it reports as not
    // played is logged the same way.
    if (!LevelSounds::playEffect || !LevelSounds::playEffect(name)) {
        engine::log("GameManager: no audio player for \"" + name + "\"");
    }
}

// Returns -1 when the active form has no health component, which keeps that case apart from a
// health of 0.
float GameManager::activeHealth() const {
    if (C_Player == kJetForm) return vHC ? vHC->currentHealth : -1.f;
    return groundController ? groundController->currentHealth : -1.f;
}

void GameManager::onLateUpdate() {
    // The bars glide toward the real values: a frame of 0.02 seconds gives a rate of 0.03, so each
    // covers 3 percent of its remaining gap.
    const float rate = time().deltaTime * 1.5f;
    engine::ui::Image* imgHealthBar = hud(&LevelScreens::healthBar);
    engine::ui::Image* imgStaminaBar = hud(&LevelScreens::staminaBar);
    // The form has to be tested as well as the reference, because `groundController` stays set
    // while the jet is in use.
    if (groundController && C_Player != kJetForm) {
        if (imgHealthBar)
            imgHealthBar->setFillAmount(towards(
                imgHealthBar->fillAmount(), ratio(groundController->currentHealth, groundController->maxHealth), rate));
        if (imgStaminaBar)
            imgStaminaBar->setFillAmount(towards(imgStaminaBar->fillAmount(),
                                                 ratio(groundController->currentStamina, groundController->maxStamina),
                                                 rate));
    }
    float stamina = 0.f, maxStamina = 0.f;
    // The jet's bars need both its health and its flight stamina; if either is missing, neither
    // bar moves.
    if (vHC && C_Player == kJetForm && flightStamina(flight(), stamina, maxStamina)) {
        if (imgHealthBar)
            imgHealthBar->setFillAmount(
                towards(imgHealthBar->fillAmount(), ratio(vHC->currentHealth, vHC->maxHealth), rate));
        if (imgStaminaBar)
            imgStaminaBar->setFillAmount(towards(imgStaminaBar->fillAmount(), ratio(stamina, maxStamina), rate));
    }
}

void GameManager::onEnable() {
    // The flag pairs each round of subscribing with one of unsubscribing, also when the destructor
    // calls `onDisable` on a controller that is already disabled.
    if (m_subscribed) return;
    m_subscribed = true;
    LevelEvents::pause.subscribe(this, &GameManager::onPause);
    LevelEvents::resume.subscribe(this, &GameManager::onResume);
    LevelEvents::gameStart.subscribe(this, &GameManager::onGameStart);
    LevelEvents::skipLevel.subscribe(this, &GameManager::onLevelSkip);
    LevelEvents::coin2x.subscribe(this, &GameManager::onCoins2X);
}

void GameManager::onDisable() {
    if (!m_subscribed) return;
    m_subscribed = false;
    LevelEvents::pause.unsubscribe(this, &GameManager::onPause);
    LevelEvents::resume.unsubscribe(this, &GameManager::onResume);
    LevelEvents::gameStart.unsubscribe(this, &GameManager::onGameStart);
    LevelEvents::skipLevel.unsubscribe(this, &GameManager::onLevelSkip);
    LevelEvents::coin2x.unsubscribe(this, &GameManager::onCoins2X);
}

// The class-wide events outlive every scene: a manager destroyed without being disabled (its world
// torn down) must not stay on them.
GameManager::~GameManager() {
    onDisable();
    if (m_hearsKills) {
        LevelEvents::enemyKilled.unsubscribe(this, &GameManager::onEnemyKilled);
        LevelEvents::bonusEarned.unsubscribe(this, &GameManager::onBonusEarned);
    }
}

void GameManager::onPause() {
    engine::log("onPause");
    ToggleCanvasHUD(false);
}

void GameManager::onResume() {
    engine::log("onResume");
    ToggleCanvasHUD(true);
}

void GameManager::onGameStart() {
    engine::log("onGameStart");
    ToggleCanvasHUD(true);
}

void GameManager::onLevelSkip() {
    engine::log("onLevelSkip");
    // Cleared ahead of both paths, so failures on the skipped level do not count toward the next
    // one.
    countLevelFail = 0;
    if (LevelProgress* record = LevelProgress::current()) {
        // Skipping means going on: the level counts as won and the next one starts.
        record->levelSkipped();
        return;
    }
    // Without a level-selection manager the completion cannot be recorded; the level starts again.
    engine::log("GameManager: no level-selection manager to record the skip; reloading the level");
    world().loadScene(world().activeScene().name);
}

void GameManager::onCoins2X() {
    engine::log("onCoins2X");
    setText(hud(&LevelScreens::successCashText), std::to_string(2 * levelScore));
    engine::Prefs& store = engine::prefs();
    // Relies on `CalculateStats` having stored the score once already, so adding it once more
    // doubles it: a score of 500 is shown as 1000, and another 500 is stored.
    store.setInt(keys::kScore, store.getInt(keys::kScore) + levelScore);
}

}  // namespace game
