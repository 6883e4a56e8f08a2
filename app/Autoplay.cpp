/*
 * Plays the game through virtual input and button presses, one decision per `step`. Panels come
 * first: an outcome, briefing, rating or pause panel makes the bot let go of everything and click,
 * and without the HUD it only waits. Otherwise `play` picks the nearest marked enemy and either
 * steers the stick on the ground or hands over to `fly`; both fire through `fireReadyWeapons`. Key
 * taps last over several steps, so the held flags and release times carry them from one step to
 * the next, and `letGo` resets them together.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/minimap/MinimapMarker.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace app {
namespace {

// All virtual axes and keys are set under this name, so `letGo` can take them back with one
// `clearSource`.
constexpr const char* kSource = "autoplay";
constexpr const char* kBriefingOk = "UIManager(Clone)/Canvas/RootGameplay/InstructionPnl/OkButton";
constexpr const char* kNextLevel = "UIManager(Clone)/Canvas/RootGameplay/SuccessPnl/NextButton";
constexpr const char* kRestart = "UIManager(Clone)/Canvas/RootGameplay/FailPnl/RestartButton";
constexpr const char* kRatingLater = "UIManager(Clone)/Canvas/RootGameplay/RatingPnl/LaterButton";
constexpr const char* kResume = "UIManager(Clone)/Canvas/RootGameplay/PausePnl/ResumeButton";
constexpr const char* kHud = "UIManager(Clone)/Canvas/RootGameplay/MainPnl";
constexpr const char* kSuccessPanel = "UIManager(Clone)/Canvas/RootGameplay/SuccessPnl";
constexpr const char* kFailPanel = "UIManager(Clone)/Canvas/RootGameplay/FailPnl";

constexpr double kReadTime = 0.6;     // a person reads a panel before clicking
constexpr float kFireRange = 30.f;    // rockets are fired at enemies this near
constexpr float kPunchRange = 2.5f;   // close enough to punch
// Larger than `kPunchRange`: between 2.5 and 3 the bot stands still without punching, and it
// punches once the gap has shrunk to 2.5.
constexpr float kHoldRange = 3.f;     // the bot stops walking this near: rockets need room
constexpr const char* kControlSets[] = {"HUD/MainControls/RobotControls", "HUD/MainControls/CarControls",
                                         "HUD/MainControls/JetControls"};
constexpr double kPunchEvery = 0.45;
constexpr const char* kJetControls = "HUD/MainControls/JetControls";
constexpr float kJetCloseRange = 15.f;  // nearer than this the jet slows to turn
constexpr float kHeightSlack = 1.5f;    // height difference the jet lets be
constexpr float kJetAimCone = 20.f;     // degrees off the nose within which the guns fire
constexpr double kTapLength = 0.1;

float flatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The keys of the weapon buttons (rocket or bomb, guns, missile, beam); the others move the form.
bool isWeaponKey(const std::string& key) { return key == "K" || key == "H" || key == "M" || key == "B"; }

}  // namespace

// The reserved capacity is also the limit on keys held at once: `fireReadyWeapons` stops adding
// when it is reached, so the list never grows in play.
Autoplay::Autoplay(bool stopAtOutcome) : m_stopAtOutcome(stopAtOutcome) { m_heldKeys.reserve(8); }

// Waits by comparing the object found with the one seen on the last call, so another button starts
// the wait afresh. A button first seen at 10.0 s is pressed by the first call from 10.6 s on.
bool Autoplay::clickWhenShown(engine::World& world, const char* path, double now) {
    engine::SceneObject* o = world.find(path);
    auto* button = o ? o->getComponent<engine::ui::Button>() : nullptr;
    if (!button) return false;
    if (m_buttonShown != o) {
        m_buttonShown = o;
        m_buttonSeen = now;
        return false;
    }
    if (now - m_buttonSeen < kReadTime) return false;
    // Forgotten before the press, so a press that is refused, or a button that stays up, goes
    // through the full reading time again.
    m_buttonShown = nullptr;
    if (!button->press()) return false;
    ++m_clicks;
    return true;
}

bool Autoplay::step(engine::World& world) {
    const double now = world.time().realtimeSinceStartup;
    const bool success = world.find(kSuccessPanel) != nullptr;
    // If both panels are up, success wins.
    const bool failure = !success && world.find(kFailPanel) != nullptr;
    if (success || failure) {
        // Keeps the first outcome of the run; later levels do not overwrite it.
        if (m_outcome == Outcome::None) m_outcome = success ? Outcome::Success : Outcome::Failure;
        letGo();
        if (m_stopAtOutcome) return false;
        clickWhenShown(world, success ? kNextLevel : kRestart, now);
        return true;
    }
    // Handles one panel per step, in this order, and returns even while the click is still
    // waiting, so the bot does not move behind an open panel.
    for (const char* panelButton : {kBriefingOk, kRatingLater, kResume}) {
        if (world.find(panelButton)) {
            letGo();
            clickWhenShown(world, panelButton, now);
            return true;
        }
    }
    if (!world.find(kHud)) {
        letGo();
        return true;
    }
    play(world, now);
    return true;
}

void Autoplay::play(engine::World& world, double now) {
    engine::input::Input* in = engine::input::Input::current();
    if (!in) return;
    m_found.clear();
    world.findAllWithTag("Player", m_found);
    // Taken out before the buffer is cleared and reused for the enemies.
    const engine::SceneObject* player = m_found.empty() ? nullptr : m_found.front();
    m_found.clear();
    world.findAllWithTag("Enemy", m_found);
    const engine::SceneObject* quarry = nullptr;
    float best = std::numeric_limits<float>::max();
    if (player) {
        for (const engine::SceneObject* e : m_found) {
            // Traffic carries the tag too; the enemies to hunt are the ones the minimap marks.
            const auto* marker = e->getComponent<engine::minimap::MinimapMarker>();
            if (!marker || !marker->shown()) continue;
            const float d = flatDistance(e->transform().position(), player->transform().position());
            if (d < best) {
                best = d;
                quarry = e;
            }
        }
    }
    // Also covers a missing player: the search is skipped then and `quarry` stays null, so both
    // pointers are valid below.
    if (!quarry) {
        letGo();
        return;
    }
    // Counts each change of target, not each enemy: going back to an earlier one counts again, as
    // does the same one after `letGo`.
    if (quarry != m_quarry) {
        m_quarry = quarry;
        ++m_walks;
    }

    const engine::Vec3 to = quarry->transform().position() - player->transform().position();
    if (world.find(kJetControls)) {
        fly(world, *in, to, best, player->transform().eulerAngles().y, now);
        return;
    }
    // The stick is pushed toward the enemy as it appears from the camera: up is where the camera looks.
        engine::Vec3 forward{0.f, 0.f, 1.f};
    if (const engine::render::Camera* cam = engine::render::Camera::main()) {
        const engine::Vec3 f = cam->transform().forward();
        // A camera looking almost straight up or down has no usable flat direction; the world's +z
        // then stands in, which also avoids dividing by nearly zero.
        if (std::hypot(f.x, f.z) > 1e-3f) forward = engine::Vec3(f.x, 0.f, f.z) / std::hypot(f.x, f.z);
    }
    const engine::Vec3 right{forward.z, 0.f, -forward.x};
    // Projects the offset onto the camera's flat axes. With the camera looking along +x, forward
    // is (1, 0, 0) and right is (0, 0, -1), so an enemy 10 units along +x gives h = 0, v = 10,
    // scaled below to a full push up.
    float h = to.x * right.x + to.z * right.z;
    float v = to.x * forward.x + to.z * forward.z;
    const float len = std::hypot(h, v);
    if (best > kHoldRange && len > 1e-3f) {
        h /= len;
        v /= len;
        m_moving = true;
    } else {
        // Only the change from moving to standing counts as a stop, not every step spent standing.
        if (m_moving) ++m_stops;
        h = v = 0.f;
        m_moving = false;
    }
    m_engaged = true;
    in->setVirtualAxis(kSource, "Horizontal", h);
    in->setVirtualAxis(kSource, "Vertical", v);

    if (best <= kFireRange) fireReadyWeapons(world, *in, now);
    // `m_nextPunch - kPunchEvery` is the moment of the last press. Pressed at 10.0 s, the key is
    // released from 10.1 s, whatever the distance, and may be pressed again from 10.45 s.
    if (m_punchHeld && now >= m_nextPunch - kPunchEvery + kTapLength) {
        in->setVirtualKey(kSource, "Fire1", false);
        m_punchHeld = false;
    } else if (!m_punchHeld && best <= kPunchRange && now >= m_nextPunch) {
        in->setVirtualKey(kSource, "Fire1", true);
        m_punchHeld = true;
        m_nextPunch = now + kPunchEvery;
        ++m_punches;
    }
}

void Autoplay::fly(engine::World& world, engine::input::Input& in, const engine::Vec3& to, float distance, float heading,
                   double now) {
    // In the air the stick steers the heading and pushes forward; the climb and descend keys match the
    // enemy's height. The guns fire once the enemy is ahead.
    const float bearing = std::atan2(to.x, to.z) * 57.29578f;
    // Wraps the difference into -180 up to 180, so the jet turns the short way. Bearing -170 and
    // heading 170 give -340 + 540 = 200, less 180 = 20 degrees. The 540 keeps the sum from going
    // negative for headings up to 360, where `fmod` would return a negative remainder.
    const float turn = std::fmod(bearing - heading + 540.f, 360.f) - 180.f;
    // Full stick from 25 degrees off, proportional below: 10 degrees gives 0.4.
    const float h = std::clamp(turn / 25.f, -1.f, 1.f);
    // Slows to 0.3 only when the enemy is both within 15 units and at least 45 degrees off the
    // nose.
    const float v = distance > kJetCloseRange || std::abs(turn) < 45.f ? 1.f : 0.3f;
    m_moving = true;
    m_engaged = true;
    in.setVirtualAxis(kSource, "Horizontal", h);
    in.setVirtualAxis(kSource, "Vertical", v);
    const bool climb = to.y > kHeightSlack;
    const bool descend = to.y < -kHeightSlack;
    // The key is sent only when its state changes. Within 1.5 units of height neither key is
    // wanted, so whichever was held is released.
    if (climb != m_climbHeld) {
        in.setVirtualKey(kSource, "U", climb);
        m_climbHeld = climb;
        if (climb) ++m_climbs;
    }
    if (descend != m_descendHeld) {
        in.setVirtualKey(kSource, "I", descend);
        m_descendHeld = descend;
        if (descend) ++m_descents;
    }
    if (distance <= kFireRange && std::abs(turn) < kJetAimCone) fireReadyWeapons(world, in, now);
}

void Autoplay::fireReadyWeapons(engine::World& world, engine::input::Input& in, double now) {
    // The weapons are the buttons of the shown control set whose gauge has filled up again; the bot
    // taps the key each one stands for, as a finger on that button would.
    if (m_fireHeld) {
        // A tap spans several calls: keys go down in one, and a call at least `kTapLength` later
        // releases them together. No new weapon is pressed until then.
        if (now < m_fireReleaseAt) return;
        for (const std::string* key : m_heldKeys) in.setVirtualKey(kSource, *key, false);
        m_heldKeys.clear();
        m_fireHeld = false;
        return;
    }
    engine::SceneObject* controls = nullptr;
    for (const char* path : kControlSets) {
        if ((controls = world.find(path))) break;
    }
    if (!controls) return;
    for (engine::Transform* child : controls->transform().children()) {
        engine::SceneObject& button = child->object();
        const auto* touch = button.activeInHierarchy() ? button.getComponent<engine::touch::TouchButton>() : nullptr;
        if (!touch || !isWeaponKey(touch->key)) continue;
        const engine::ui::Image* gauge = nullptr;
        for (engine::Transform* part : child->children()) {
            if (part->object().name() == "Gauge") gauge = part->object().getComponent<engine::ui::Image>();
        }
        // A weapon without a gauge, or with one not yet full, is left alone.
        if (!gauge || gauge->fillAmount() < 1.f || m_heldKeys.size() == m_heldKeys.capacity()) continue;
        in.setVirtualKey(kSource, touch->key, true);
        m_heldKeys.push_back(&touch->key);
        ++m_fires;
    }
    if (!m_heldKeys.empty()) {
        m_fireHeld = true;
        m_fireReleaseAt = now + kTapLength;
    }
}

// Returns the bot to idle. The held flags are cleared without a release for each key, which relies
// on `clearSource` below; when the bot has set no input since the last call, the input system is
// not touched. `m_nextPunch` stays, so the pause between punches still holds afterwards.
void Autoplay::letGo() {
    if (m_moving) ++m_stops;
    m_moving = false;
    m_fireHeld = false;
    m_heldKeys.clear();
    m_punchHeld = false;
    m_climbHeld = false;
    m_descendHeld = false;
    m_quarry = nullptr;
    if (!m_engaged) return;
    m_engaged = false;
    if (engine::input::Input* in = engine::input::Input::current()) in->clearSource(kSource);
}

nlohmann::json Autoplay::report() const {
    nlohmann::json r{{"click", m_clicks}, {"walk", m_walks}, {"fire", m_fires}, {"punch", m_punches}, {"stop", m_stops}, {"climb", m_climbs}, {"descend", m_descents}};
    // An empty JSON value is written as null, which marks a run that has seen no outcome panel.
    r["outcome"] = m_outcome == Outcome::None ? nlohmann::json() : nlohmann::json(m_outcome == Outcome::Success ? "success" : "failure");
    return r;
}

}  // namespace app
