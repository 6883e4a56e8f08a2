#include "app/bot/BotPilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Trig.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/minimap/MinimapMarker.h"
#include "platform/packages/touch/Joystick.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/packages/touch/TouchPad.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace app {
namespace {

// What the bot looks for on the screen. The in-level panels live under the menu manager, which is
// "UIManager" when it came along from the main menu and "UIManager(Clone)" when the game scene made it.
constexpr const char* kMenuManagers[] = {"UIManager", "UIManager(Clone)"};
constexpr const char* kAdClose = "AdNetworkOverlay/Ad/Close";
constexpr const char* kSuccessPanel = "Canvas/RootGameplay/SuccessPnl";
constexpr const char* kFailPanel = "Canvas/RootGameplay/FailPnl";
constexpr const char* kNextLevel = "Canvas/RootGameplay/SuccessPnl/NextButton";
constexpr const char* kRestart = "Canvas/RootGameplay/FailPnl/RestartButton";
constexpr const char* kPanelButtons[] = {
    "Canvas/RootGameplay/RatingPnl/LaterButton", "Canvas/RootGameplay/InstructionPnl/OkButton",
    "Canvas/RootGameplay/PausePnl/ResumeButton", "Canvas/RootGameplay/EndingPnl/LevelsButton"};
constexpr const char* kHud = "Canvas/RootGameplay/MainPnl";
constexpr const char* kTargetCounts[] = {
    "Canvas/RootGameplay/MainPnl/Robots/Count", "Canvas/RootGameplay/MainPnl/Cars/Count",
    "Canvas/RootGameplay/MainPnl/Tanks/Count", "Canvas/RootGameplay/MainPnl/Jets/Count"};
constexpr const char* kStamina = "Canvas/RootGameplay/MainPnl/StaminaBar/Fill";
constexpr const char* kPlayButton = "Canvas/RootMainMenu/PlayButton";
constexpr const char* kQuitNo = "Canvas/QuitPrompt/Dialog/QuitNo";
constexpr const char* kLevelGrid = "Canvas/Grid";
constexpr const char* kControls = "HUD/MainControls";
constexpr const char* kSwitchRobot = "SwitchButtons/SwitchRobot";
constexpr const char* kSwitchCar = "SwitchButtons/SwitchCar";
constexpr const char* kSwitchJet = "SwitchButtons/SwitchJet";

constexpr double kReadTime = 0.6;    // a person reads a panel before tapping
constexpr double kGlanceTime = 0.3;  // a switch button needs only a glance
constexpr double kFormSettle = 4.0;  // a new form is kept this long before the next change
constexpr double kGroundWait = 15.0;
constexpr double kLookAgain = 0.5;   // with ground targets left but none in sight, the jets wait this long
constexpr float kFireRange = 30.f;   // rockets are fired at enemies this near
constexpr float kBeamRange = 11.f;   // the power attack's beam reaches this far
constexpr float kPunchRange = 2.5f;  // close enough to punch
constexpr float kHoldRange = 3.f;    // the bot stops walking this near: rockets need room
constexpr float kFacingCone = 30.f;  // degrees off the form's nose that count as facing the enemy
constexpr float kCarBoostRange = 15.f;
constexpr float kJetBoostRange = 45.f;
constexpr float kBoostStamina = 0.3f;  // boost only with more of the stamina bar than this
constexpr double kPunchEvery = 0.45;
constexpr float kJetNear = 15.f;       // nearer than this the jet slows to turn
constexpr float kSwipeTurn = 45.f;     // an enemy this far off the view's middle: a swipe across the drag pad
constexpr float kJetSwipeTurn = 90.f;  // in the jet, a turn sharper than this also swipes (less overshoots)
constexpr float kSwipe = 8.f;          // canvas units a moment
constexpr float kHeightSlack = 0.6f;   // the jet climbs to an enemy higher than this
constexpr float kDescendSlack = 1.5f;  // and dives at one lower than this (a dive slows it)
constexpr float kJetStandOff = 10.f;   // the jet keeps this far behind the enemy it shoots
constexpr float kJetAimCone = 20.f;    // degrees off the nose within which the guns fire
constexpr float kAirborne = 6.f;       // an enemy this high above the ground flies
constexpr float kQuarryMargin = 8.f;   // another enemy must be this much nearer to become the quarry
constexpr double kTapLength = 0.1;
constexpr double kRouteEvery = 0.25;  // the way to the enemy is looked up again this often
constexpr float kDetourSlack = 2.f;   // a way this much longer than the gap goes around something
constexpr float kCornerReached = 1.f;
constexpr float kDegrees = 57.29578f;
constexpr double kLookRound = 3.0;  // a person looks round this long for an enemy before walking on

float flatDistance(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The active object at `path` under `root`, or null.
engine::SceneObject* under(engine::SceneObject* root, std::string_view path) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform().find(path);
    return t && t->object().activeInHierarchy() ? &t->object() : nullptr;
}

// The ordinary weapons (rocket or bomb, guns, missile); the beam is the power attack.
bool isWeaponKey(std::string_view key) { return key == "K" || key == "H" || key == "M"; }
constexpr std::string_view kPowerKey = "B";

const engine::ui::Image* gaugeOf(const engine::SceneObject& button) {
    for (const engine::Transform* part : button.transform().children()) {
        if (part->object().name() == "Gauge") return part->object().getComponent<engine::ui::Image>();
    }
    return nullptr;
}

engine::touch::TouchButton* shownTouchButton(engine::SceneObject& controls, std::string_view key) {
    for (engine::Transform* child : controls.transform().children()) {
        engine::SceneObject& o = child->object();
        if (!o.activeInHierarchy()) continue;
        auto* b = o.getComponent<engine::touch::TouchButton>();
        if (b && b->key == key) return b;
    }
    return nullptr;
}

// The camera's drag pad, when the HUD shows one: among the form's controls or beside them.
engine::touch::TouchPad* shownPad(engine::SceneObject& controls) {
    for (const engine::Transform* set : {&controls.transform(), controls.transform().parent()}) {
        if (!set) continue;
        for (engine::Transform* child : set->children()) {
            engine::SceneObject& o = child->object();
            auto* pad = o.activeInHierarchy() ? o.getComponent<engine::touch::TouchPad>() : nullptr;
            if (pad && pad->isInteractable() && pad->isShown()) return pad;
        }
    }
    return nullptr;
}

// "3 / 5" → 2 left; -1 when the text is not a count.
int leftOf(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    int done = 0, total = 0;
    auto r = std::from_chars(p, end, done);
    if (r.ec != std::errc()) return -1;
    p = r.ptr;
    while (p < end && (*p == ' ' || *p == '/')) ++p;
    r = std::from_chars(p, end, total);
    if (r.ec != std::errc()) return -1;
    return std::max(0, total - done);
}

const char* outcomeText(int outcome) { return outcome == 1 ? "success" : outcome == 2 ? "failure" : ""; }

}  // namespace

BotPilot::BotPilot(int startLevel, bool human, std::uint64_t seed)
    : m_level(startLevel), m_eyes(human, seed), m_random(seed ^ 0x9e3779b97f4a7c15ull) {
    m_results.reserve(64);
    m_found.reserve(64);
    m_seen.reserve(128);
    m_route.corners.reserve(256);
}

bool BotPilot::tapWhenShown(engine::World& world, engine::SceneObject* buttonObject, double now, TapKind kind,
                            BotIntent& intent, double readTime) {
    auto* button = buttonObject ? buttonObject->getComponent<engine::ui::Button>() : nullptr;
    if (!button || !button->isInteractable()) return false;
    // A button under another widget (an ad, a prompt) is not where a finger can reach it.
    if (const auto* rect = buttonObject->getComponent<engine::ui::RectTransform>()) {
        engine::ui::UiSystem* ui = engine::ui::UiSystem::of(world);
        if (ui && ui->hitTest(rect->rect().center()).handler != button) return false;
    }
    if (m_buttonShown != buttonObject) {
        m_buttonShown = buttonObject;
        m_buttonSeen = now;
        return false;
    }
    if (now - m_buttonSeen < readTime || intent.tap) return false;
    m_buttonShown = nullptr;
    intent.tap = engine::Ref<engine::ui::Button>(button);
    m_pendingTap = kind;
    return true;
}

void BotPilot::tapped(bool wentThrough) {
    const TapKind kind = m_pendingTap;
    m_pendingTap = TapKind::None;
    if (!wentThrough) return;
    switch (kind) {
        case TapKind::Panel: ++m_counts.click; break;
        case TapKind::Switch: ++m_counts.switches; break;
        case TapKind::Level:
            ++m_counts.levelPick;
            m_level = m_pendingLevel;
            break;
        case TapKind::None: break;
    }
}

double BotPilot::loosely(double length, double spread) {
    if (!m_eyes.human()) return length;
    return length + static_cast<double>(m_random.range(-1.f, 1.f)) * spread;
}

void BotPilot::noteOutcome(Outcome outcome, double now) {
    m_eyes.forget();
    if (m_outcomeNoted) return;
    m_outcomeNoted = true;
    m_results.push_back(LevelResult{m_level, outcome, m_attemptStart, now});
    m_attemptStart = -1.0;
}

BotPilot::Seen BotPilot::look(engine::World& world, double now, bool answerOutcome, BotIntent& intent) {
    intent.clear();
    // Back in the level after a panel or a transformation: what is in sight is looked at anew.
    if (now - m_lastPlayed > kLookAgain) m_groundSeenAt = now;
    // An ad covers everything: it is closed once its close button works.
    if (engine::SceneObject* close = world.find(kAdClose)) {
        calm();
        tapWhenShown(world, close, now, TapKind::Panel, intent, kReadTime);
        return Seen::Panel;
    }
    engine::SceneObject* ui = nullptr;
    for (const char* name : kMenuManagers) {
        if ((ui = world.find(name))) break;
    }
    if (ui) {
        engine::SceneObject* success = under(ui, kSuccessPanel);
        if (success || under(ui, kFailPanel)) {
            noteOutcome(success ? Outcome::Success : Outcome::Failure, now);
            calm();
            if (answerOutcome)
                tapWhenShown(world, under(ui, success ? kNextLevel : kRestart), now, TapKind::Panel, intent, kReadTime);
            return Seen::Outcome;
        }
        for (const char* path : kPanelButtons) {
            if (engine::SceneObject* button = under(ui, path)) {
                calm();
                tapWhenShown(world, button, now, TapKind::Panel, intent, kReadTime);
                return Seen::Panel;
            }
        }
        if (under(ui, kHud)) {
            m_outcomeNoted = false;
            if (m_attemptStart < 0.0) m_attemptStart = now;
            play(world, *ui, now, intent);
            m_lastPlayed = now;
            return Seen::Playing;
        }
    }
    calm();
    if (engine::SceneObject* no = world.find(kQuitNo)) {
        tapWhenShown(world, no, now, TapKind::Panel, intent, kReadTime);
        return Seen::Panel;
    }
    if (engine::SceneObject* playButton = under(ui, kPlayButton)) {
        tapWhenShown(world, playButton, now, TapKind::Panel, intent, kReadTime);
        return Seen::Panel;
    }
    if (engine::SceneObject* grid = world.find(kLevelGrid)) {
        pickLevel(world, *grid, now, intent);
        return Seen::Panel;
    }
    return Seen::Nothing;
}

bool BotPilot::pickLevel(engine::World& world, engine::SceneObject& grid, double now, BotIntent& intent) {
    // The level to play is the one the selection marks as current; without a mark, the last one open.
    engine::SceneObject* pick = nullptr;
    for (engine::Transform* child : grid.transform().children()) {
        engine::SceneObject& b = child->object();
        const auto* button = b.activeInHierarchy() ? b.getComponent<engine::ui::Button>() : nullptr;
        if (!button || !button->isInteractable()) continue;
        if (under(&b, "Current")) {
            pick = &b;
            break;
        }
        pick = &b;
    }
    if (!pick) return false;
    int number = 0;
    const std::string& name = pick->name();
    std::from_chars(name.data(), name.data() + name.size(), number);
    if (!tapWhenShown(world, pick, now, TapKind::Level, intent, kReadTime)) return false;
    m_pendingLevel = number;
    return true;
}

BotPilot::Targets BotPilot::readTargets(engine::SceneObject& ui) const {
    int left[4];
    for (int i = 0; i < 4; ++i) {
        const engine::SceneObject* o = under(&ui, kTargetCounts[i]);
        const auto* text = o ? o->getComponent<engine::ui::Text>() : nullptr;
        left[i] = text ? leftOf(text->text) : -1;
        // The HUD shows only the kinds the level has: no row of a kind is none of it.
        const std::string_view count = kTargetCounts[i];
        if (!text && under(&ui, kHud) && !under(&ui, count.substr(0, count.rfind('/')))) left[i] = 0;
    }
    Targets t;
    t.robots = left[0];
    t.jets = left[3];
    if (left[0] >= 0 && left[1] >= 0 && left[2] >= 0) t.ground = left[0] + left[1] + left[2];
    return t;
}

float BotPilot::readStamina(engine::SceneObject& ui) const {
    const engine::SceneObject* o = under(&ui, kStamina);
    const auto* fill = o ? o->getComponent<engine::ui::Image>() : nullptr;
    return fill ? fill->fillAmount() : 1.f;
}

void BotPilot::play(engine::World& world, engine::SceneObject& ui, double now, BotIntent& intent) {
    // The form is the one whose controls are shown; while a transformation plays none are.
    engine::SceneObject* controlsRoot = world.find(kControls);
    engine::SceneObject* controls = nullptr;
    Form form = Form::None;
    constexpr std::pair<const char*, Form> kSets[] = {
        {"RobotControls", Form::Robot}, {"CarControls", Form::Car}, {"JetControls", Form::Jet}};
    for (const auto& [name, f] : kSets) {
        if ((controls = under(controlsRoot, name))) {
            form = f;
            break;
        }
    }
    if (!controls) {
        calm();
        return;
    }
    if (form != m_form) {
        calm();
        m_form = form;
        m_formSince = now;
    }
    m_found.clear();
    world.findAllWithTag("Player", m_found);
    const engine::SceneObject* player = m_found.empty() ? nullptr : m_found.front();
    if (!player) {
        calm();
        return;
    }
    const engine::Vec3 at = player->transform().position();
    if (form != Form::Jet) m_groundY = at.y;

    // The enemies to hunt are the ones the minimap marks (traffic carries the tag too). While the HUD
    // counts both kinds, those high above the ground are the jets; with one kind left, every marked
    // enemy is of that kind.
    const Targets left = readTargets(ui);
    m_eyes.look(world, now, m_seen);
    const engine::SceneObject* groundQuarry = nullptr;
    const engine::SceneObject* airQuarry = nullptr;
    engine::Vec3 groundAt{0.f}, airAt{0.f}, quarryAt{0.f};
    float groundBest = std::numeric_limits<float>::max();
    float airBest = std::numeric_limits<float>::max();
    float quarryAir = -1.f, quarryGround = -1.f;  // the hunted enemy's distance, when it is still marked
    for (const BotEyes::Sighting& e : m_seen) {
        const engine::Vec3 p = e.position;
        const float d = flatDistance(p, at);
        const bool flies = left.ground == 0 || (left.jets != 0 && p.y - m_groundY > kAirborne);
        if (e.enemy == m_quarry) (flies ? quarryAir : quarryGround) = d, quarryAt = p;
        if (flies) {
            if (d < airBest) airBest = d, airQuarry = e.enemy, airAt = p;
        } else if (d < groundBest) {
            groundBest = d, groundQuarry = e.enemy, groundAt = p;
        }
    }
    // The enemy being hunted stays the quarry unless another is clearly nearer: two at about the
    // same distance must not pull the bot to and fro between them.
    if (quarryAir >= 0.f && airBest > quarryAir - kQuarryMargin)
        airBest = quarryAir, airQuarry = m_quarry, airAt = quarryAt;
    if (quarryGround >= 0.f && groundBest > quarryGround - kQuarryMargin) {
        groundBest = quarryGround, groundQuarry = m_quarry, groundAt = quarryAt;
    }

    // The fitting form: on the ground while ground targets are left, in the jet for the jets.
    const bool groundLeft = left.ground > 0 || (left.ground < 0 && groundQuarry);
    const bool jetsLeft = left.jets > 0 || (left.jets < 0 && airQuarry);
    // Ground targets not in sight yet may still come (spawners, reinforcements): only after a while
    // without any does the bot go for the jets first.
    if (groundQuarry) m_groundSeenAt = now;
    const bool wantJet =
        jetsLeft && (!groundLeft || (!groundQuarry && airQuarry && now - m_groundSeenAt > kGroundWait));
    const bool settled = now - m_formSince >= kFormSettle;
    const float stamina = readStamina(ui);

    if (form == Form::Jet) {
        const bool landing = !wantJet && groundLeft;
        if (landing && !m_landing) ++m_counts.landings;
        m_landing = landing;
        if (landing && settled) {
            // Low enough, the switch buttons show: the robot for robots, the car for vehicles.
            const char* to = left.robots != 0 ? kSwitchRobot : kSwitchCar;
            tapWhenShown(world, under(controlsRoot, to), now, TapKind::Switch, intent, kGlanceTime);
        }
        const engine::SceneObject* quarry = landing ? groundQuarry : airQuarry;
        if (quarry != m_quarry && quarry) ++m_counts.walks;
        m_quarry = quarry;
        if (!quarry && !landing) {
            calm();
            if (jetsLeft) search(*controls, true, now, intent);
            return;
        }
        m_lostSince = -1.0;
        const engine::Vec3 to = quarry ? (landing ? groundAt : airAt) - at : engine::Vec3(0.f, -1.f, 0.f);
        fly(*controls, *player, to, quarry ? (landing ? groundBest : airBest) : 0.f, landing, now, intent, stamina);
        return;
    }

    m_landing = false;
    if (wantJet && settled) {
        tapWhenShown(world, under(controlsRoot, kSwitchJet), now, TapKind::Switch, intent, kGlanceTime);
    }
    if (!groundQuarry) {
        calm();
        if (groundLeft) search(*controls, false, now, intent);
        return;
    }
    m_lostSince = -1.0;
    if (groundQuarry != m_quarry) {
        m_quarry = groundQuarry;
        ++m_counts.walks;
    }
    // Buildings stand in the way: the bot walks the streets a person would take, the corners of the
    // shortest way over the walkable ground, and keeps walking while the way is longer than the gap.
    const engine::Vec3 goal = groundAt;
    engine::Vec3 heading = goal - at;
    float reach = groundBest;
    if (now >= m_routeAt || m_routeFor != groundQuarry) {
        m_routeAt = now + kRouteEvery;
        m_routeFor = groundQuarry;
        engine::nav::NavMesh::current().calculatePath(at, goal, -1, m_route);
    }
    if (m_route.status != engine::nav::NavPathStatus::Invalid && m_route.corners.size() > 2) {
        const float way = m_route.length();
        if (way > groundBest + kDetourSlack) {
            reach = way;
            for (std::size_t i = 1; i < m_route.corners.size(); ++i) {
                const engine::Vec3& c = m_route.corners[i];
                if (flatDistance(c, at) < kCornerReached) continue;
                heading = c - at;
                break;
            }
        }
    }
    walk(*controls, *player, heading, groundBest, reach, now, intent, stamina, form == Form::Robot);
}

void BotPilot::holdStick(engine::SceneObject& controls, engine::Vec2 deflection, BotIntent& intent) {
    for (engine::Transform* child : controls.transform().children()) {
        engine::SceneObject& o = child->object();
        auto* stick = o.activeInHierarchy() ? o.getComponent<engine::touch::Joystick>() : nullptr;
        if (!stick) continue;
        // A thumb pushes a stick at most to its rim.
        const float length = std::hypot(deflection.x, deflection.y);
        if (length > 1.f) deflection /= length;
        intent.stick = engine::Ref<engine::touch::Joystick>(stick);
        intent.deflection = deflection;
        return;
    }
}

void BotPilot::holdKey(engine::SceneObject& controls, std::string_view key, bool hold, bool& wasHeld, int& counter,
                       BotIntent& intent) {
    engine::touch::TouchButton* button = hold ? shownTouchButton(controls, key) : nullptr;
    if (button) {
        intent.hold(button);
        if (!wasHeld) ++counter;
    }
    wasHeld = button != nullptr;
}

void BotPilot::walk(engine::SceneObject& controls, const engine::SceneObject& player, const engine::Vec3& to,
                    float distance, float reach, double now, BotIntent& intent, float stamina, bool canPunch) {
    // The stick is pushed toward the enemy as it appears from the camera: up is where the camera looks.
    engine::Vec3 forward{0.f, 0.f, 1.f};
    if (const engine::render::Camera* cam = engine::render::Camera::main()) {
        const engine::Vec3 f = cam->transform().forward();
        if (std::hypot(f.x, f.z) > 1e-3f) forward = engine::Vec3(f.x, 0.f, f.z) / std::hypot(f.x, f.z);
    }
    const engine::Vec3 right{forward.z, 0.f, -forward.x};
    float h = to.x * right.x + to.z * right.z;
    float v = to.x * forward.x + to.z * forward.z;
    const float len = std::hypot(h, v);
    if (reach > kHoldRange && len > 1e-3f) {
        h /= len;
        v /= len;
        m_moving = true;
    } else {
        if (m_moving) ++m_counts.stops;
        h = v = 0.f;
        m_moving = false;
    }
    holdStick(controls, {h, v}, intent);
    // An enemy far off to the side of the view: a swipe across the camera's drag pad turns the view
    // toward it, and the stick, read from the camera, follows.
    if (m_moving && std::abs(engine::trig::atan2(h, v)) * kDegrees > kSwipeTurn) {
        if (engine::touch::TouchPad* pad = shownPad(controls)) {
            intent.pad = engine::Ref<engine::touch::TouchPad>(pad);
            intent.look = h > 0.f ? kSwipe : -kSwipe;
        }
    }
    holdKey(controls, "Run", m_moving && reach > kCarBoostRange && stamina > kBoostStamina, m_boostHeld,
            m_counts.boosts, intent);

    const engine::Vec3 nose = player.transform().forward();
    const float off =
        engine::trig::acos(std::clamp(
            (nose.x * to.x + nose.z * to.z) / std::max(1e-3f, std::hypot(nose.x, nose.z) * std::hypot(to.x, to.z)),
            -1.f, 1.f)) *
        kDegrees;
    // Around a corner the shots would hit the wall: they wait until the enemy is in sight.
    if (distance <= kFireRange && reach <= distance + kDetourSlack)
        fireReadyWeapons(controls, distance, off < kFacingCone, now, intent);

    if (!canPunch) return;
    if (now < m_punchUntil) {
        intent.hold(shownTouchButton(controls, "Fire1"));
    } else if (distance <= kPunchRange && now >= m_nextPunch) {
        if (engine::touch::TouchButton* punch = shownTouchButton(controls, "Fire1")) {
            intent.hold(punch);
            m_punchUntil = now + loosely(kTapLength, 0.03);
            m_nextPunch = now + loosely(kPunchEvery, 0.12);
            ++m_counts.punches;
        }
    }
}

void BotPilot::fly(engine::SceneObject& controls, const engine::SceneObject& player, const engine::Vec3& to,
                   float distance, bool landing, double now, BotIntent& intent, float stamina) {
    // In the air the stick steers the heading and pushes forward; the climb and descend buttons match
    // the enemy's height, or bring the jet down to land. The guns fire once the enemy is ahead.
    const float heading = player.transform().eulerAngles().y;
    const float bearing = engine::trig::atan2(to.x, to.z) * kDegrees;
    const float turn = distance > 0.f ? std::fmod(bearing - heading + 540.f, 360.f) - 180.f : 0.f;
    const float h = std::clamp(turn / 25.f, -1.f, 1.f);
    const float off = std::abs(turn);
    float v = distance > kJetNear || off < 45.f ? 1.f : 0.3f;
    // Level with an enemy and right behind it, the jet holds off rather than ram it: the guns need a
    // few metres.
    if (distance < kJetStandOff && std::abs(to.y) < 2.f * kHeightSlack)
        v = distance < kJetStandOff * 0.5f ? -0.3f : 0.f;
    if (landing) v = std::min(v, 0.5f);
    m_moving = true;
    holdStick(controls, {h, v}, intent);
    // A sharp turn goes quicker with a swipe across the camera's drag pad as well.
    if (off > kJetSwipeTurn) {
        if (engine::touch::TouchPad* pad = shownPad(controls)) {
            intent.pad = engine::Ref<engine::touch::TouchPad>(pad);
            intent.look = turn > 0.f ? kSwipe : -kSwipe;
        }
    }
    holdKey(controls, "U", !landing && to.y > kHeightSlack, m_climbHeld, m_counts.climbs, intent);
    // Down also tips the nose, and the guns with it, toward an enemy below.
    holdKey(controls, "I", landing || to.y < -kDescendSlack, m_descendHeld, m_counts.descents, intent);
    holdKey(controls, "L",
            !landing && distance > kJetBoostRange && std::abs(turn) < kFacingCone && stamina > kBoostStamina,
            m_boostHeld, m_counts.boosts, intent);
    if (!landing && distance <= kFireRange && std::abs(turn) < kJetAimCone)
        fireReadyWeapons(controls, distance, false, now, intent);
}

void BotPilot::fireReadyWeapons(engine::SceneObject& controls, float distance, bool facing, double now,
                                BotIntent& intent) {
    // The weapons are the touch buttons of the shown controls whose gauge has filled up again; the bot
    // taps each, as a finger would, and lets go a moment later.
    if (m_tappedCount > 0) {
        if (now < m_tapUntil) {
            for (int i = 0; i < m_tappedCount; ++i) intent.hold(m_tapped[static_cast<std::size_t>(i)].get());
            return;
        }
        for (auto& t : m_tapped) t.reset();
        m_tappedCount = 0;
        return;  // one moment off before the next tap
    }
    engine::touch::TouchButton* power = nullptr;
    bool reloading = false;
    for (engine::Transform* child : controls.transform().children()) {
        engine::SceneObject& button = child->object();
        auto* touch = button.activeInHierarchy() ? button.getComponent<engine::touch::TouchButton>() : nullptr;
        const engine::ui::Image* gauge = touch ? gaugeOf(button) : nullptr;
        if (!gauge) continue;
        if (gauge->fillAmount() < 1.f) reloading = true;
        else if (touch->key == kPowerKey) power = touch;
    }
    // The power attack works only while no other weapon reloads, so near enough it goes first and the
    // others wait for it.
    const bool beamNow = power && facing && distance <= kBeamRange;
    if (beamNow) {
        if (reloading) return;
        m_tapped[0] = engine::Ref<engine::touch::TouchButton>(power);
        m_tappedCount = 1;
    } else {
        for (engine::Transform* child : controls.transform().children()) {
            engine::SceneObject& button = child->object();
            auto* touch = button.activeInHierarchy() ? button.getComponent<engine::touch::TouchButton>() : nullptr;
            const engine::ui::Image* gauge = touch ? gaugeOf(button) : nullptr;
            if (!gauge || gauge->fillAmount() < 1.f || !isWeaponKey(touch->key) || m_tappedCount == BotIntent::kMaxHeld)
                continue;
            m_tapped[static_cast<std::size_t>(m_tappedCount++)] = engine::Ref<engine::touch::TouchButton>(touch);
        }
    }
    if (m_tappedCount == 0) return;
    // A person sees the gauge fill, or the enemy come into reach, and taps a moment later.
    if (m_eyes.human()) {
        if (m_readyAt < 0.0) m_readyAt = now + static_cast<double>(m_random.range(0.1f, 0.35f));
        if (now < m_readyAt) {
            for (auto& t : m_tapped) t.reset();
            m_tappedCount = 0;
            return;
        }
    }
    if (beamNow) ++m_counts.power;
    else m_counts.fires += m_tappedCount;
    m_readyAt = -1.0;
    m_tapUntil = now + loosely(kTapLength, 0.03);
    for (int i = 0; i < m_tappedCount; ++i) intent.hold(m_tapped[static_cast<std::size_t>(i)].get());
}

void BotPilot::calm() {
    if (m_moving) ++m_counts.stops;
    m_moving = false;
    m_quarry = nullptr;
    m_landing = false;
    m_boostHeld = m_climbHeld = m_descendHeld = false;
    for (auto& t : m_tapped) t.reset();
    m_tappedCount = 0;
    m_punchUntil = 0.0;
}

void BotPilot::search(engine::SceneObject& controls, bool flying, double now, BotIntent& intent) {
    // Exact eyes know every marked enemy: with none known there is none to find.
    if (!m_eyes.human()) return;
    // No enemy on the screen or the minimap while the HUD counts some: a person looks around, swiping
    // the view round, and after a while walks on (or flies a wide circle) the way the view looks.
    if (m_lostSince < 0.0) m_lostSince = now + static_cast<double>(m_random.range(0.2f, 0.6f));
    if (now < m_lostSince) return;
    if (flying) {
        holdStick(controls, {0.4f, 1.f}, intent);
        return;
    }
    if (engine::touch::TouchPad* pad = shownPad(controls)) {
        intent.pad = engine::Ref<engine::touch::TouchPad>(pad);
        intent.look = kSwipe * 0.5f;
    }
    if (now - m_lostSince > kLookRound) holdStick(controls, {0.f, 1.f}, intent);
}

std::string_view BotPilot::firstOutcome() const {
    return m_results.empty() ? std::string_view() : outcomeText(static_cast<int>(m_results.front().outcome));
}

nlohmann::json BotPilot::report() const {
    const Counts& c = m_counts;
    nlohmann::json r{{"click", c.click},  {"level_pick", c.levelPick}, {"switch", c.switches},  {"land", c.landings},
                     {"walk", c.walks},   {"fire", c.fires},           {"power", c.power},      {"punch", c.punches},
                     {"boost", c.boosts}, {"climb", c.climbs},         {"descend", c.descents}, {"stop", c.stops}};
    r["outcome"] = m_results.empty() ? nlohmann::json() : nlohmann::json(firstOutcome());
    r["level"] = m_level == 0 ? nlohmann::json() : nlohmann::json(m_level);
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelResult& l : m_results) {
        levels.push_back(
            {{"level", l.level == 0 ? nlohmann::json() : nlohmann::json(l.level)},
             {"outcome", outcomeText(static_cast<int>(l.outcome))},
             {"started", l.started < 0.0 ? nlohmann::json() : nlohmann::json(std::round(l.started * 100.0) / 100.0)},
             {"at", std::round(l.at * 100.0) / 100.0}});
    }
    r["levels"] = std::move(levels);
    return r;
}

}  // namespace app
