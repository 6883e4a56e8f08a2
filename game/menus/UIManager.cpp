/*
 * Keeps a single menu manager alive across scene loads and switches its root panels by the name of
 * the scene. The first instance registers itself as the level's screens, applies the stored
 * volumes and sets the panels for the scene already active; from its first frame on, the world's
 * load and unload notifications take over the switching. A later instance marks itself as a
 * duplicate and must leave the first one's registration alone. The rest starts a level on
 * confirmation and lays out the button row around the skip button.
 */
#include "game/menus/UIManager.h"

#include <algorithm>
#include <cmath>

#include "game/effects/GameSettings.h"
#include "game/level/GameManager.h"
#include "game/menus/GameEventAsset.h"
#include "game/menus/PlayerSettings.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

void UIManager::describe(engine::Describe<UIManager>& d) {
    d.field("watchVideoType", &UIManager::watchVideoType)
        .field("rootMainMenu", &UIManager::rootMainMenu)
        .field("rootGameplay", &UIManager::rootGameplay)
        .field("rootInApp", &UIManager::rootInApp)
        .field("musicSlider", &UIManager::musicSlider)
        .field("soundSlider", &UIManager::soundSlider)
        .field("levelToLoad", &UIManager::levelToLoad)
        .field("imgHealthBar", &UIManager::imgHealthBar)
        .field("imgStaminaBar", &UIManager::imgStaminaBar)
        .field("btnSkipLevel", &UIManager::btnSkipLevel)
        .field("btn2xCoins", &UIManager::btn2xCoins)
        .field("MainPnl", &UIManager::MainPnl)
        .field("txtSuccessTotalCash", &UIManager::txtSuccessTotalCash)
        .field("txtFailCash", &UIManager::txtFailCash)
        .field("endingPnl", &UIManager::endingPnl)
        .field("txtEndingScore", &UIManager::txtEndingScore)
        .field("txtEndingStars", &UIManager::txtEndingStars)
        .field("txtIns", &UIManager::txtIns)
        .field("txtPlayerName", &UIManager::txtPlayerName)
        .field("txtRoboTargets", &UIManager::txtRoboTargets)
        .field("txtCarsTargets", &UIManager::txtCarsTargets)
        .field("txtTanksTargets", &UIManager::txtTanksTargets)
        .field("txtJetsTargets", &UIManager::txtJetsTargets)
        .field("EventBeforeStart", &UIManager::EventBeforeStart)
        .field("EventInstruction", &UIManager::EventInstruction)
        .field("EventGameStart", &UIManager::EventGameStart)
        .field("EventGamePause", &UIManager::EventGamePause)
        .field("EventGameResume", &UIManager::EventGameResume)
        .field("EventGameOver", &UIManager::EventGameOver)
        .field("EventLevelUp", &UIManager::EventLevelUp)
        .field("EventLevelUpRate", &UIManager::EventLevelUpRate)
        .method("Ok", &UIManager::Ok);
    describeMenuActions(d);
}

void UIManager::raise(const std::shared_ptr<GameEventAsset>& event) {
    if (event) event->raise();
}

namespace {
void setActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->setActive(active);
}
// The match is case-sensitive and finds the part anywhere in the name, so "MainScene" also fits a
// scene called "MainScene2".
bool contains(const std::string& name, std::string_view part) { return name.find(part) != std::string::npos; }
}  // namespace

void UIManager::onCreate() {
    if (ins) {
        // Set before the removal, because onRemove and onFirstFrame read it: without it, a removed
        // copy would uninstall the level screens while the first manager still serves them.
        m_duplicate = true;
        world().remove(object());
        return;
    }
    ins = engine::Ref<UIManager>(this);
    LevelScreens::install(*this, *this);
    world().keepAcrossLoads(object());
    settings = world().assets().resource<GameSettings>("GameSettings");
    if (settings) {
        // The stored volumes go into the settings before the sliders read them; the other way
        // round, the sliders would show the values from before.
        PlayerSettings::applyStoredVolumes(world().prefs(), *settings);
        if (musicSlider) musicSlider->setValue(settings->MusicVolume);
        if (soundSlider) soundSlider->setValue(settings->SFXVolume);
    }
    // The scene notifications are subscribed to only in onFirstFrame, so the scene that is already
    // active is handled here, by the same rules as in OnSceneLoaded.
    const std::string& scene = world().activeScene().name;
    if (contains(scene, "MainMenu")) {
        setActive(rootMainMenu, true);
        setActive(rootInApp, false);
    } else if (contains(scene, "MainScene")) {
        setActive(rootGameplay, true);
    }
}

void UIManager::onFirstFrame() {
    // The second test keeps a repeated call from subscribing the same handlers twice.
    if (m_duplicate || m_subscribed) return;
    world().sceneLoaded.subscribe(this, &UIManager::OnSceneLoaded);
    world().sceneUnloaded.subscribe(this, &UIManager::OnSceneUnloaded);
    m_subscribed = true;
}

void UIManager::showMainPanel(bool show) { setActive(MainPnl, show); }
void UIManager::showGameplay(bool show) { setActive(rootGameplay, show); }

void UIManager::onRemove() {
    if (!m_duplicate) LevelScreens::uninstall(*this);
    // The world outlives us only in tests and at shutdown; its notifications must not reach a removed
    // manager.
    if (m_subscribed) {
        world().sceneLoaded.unsubscribe(this, &UIManager::OnSceneLoaded);
        world().sceneUnloaded.unsubscribe(this, &UIManager::OnSceneUnloaded);
        m_subscribed = false;
    }
}

void UIManager::OnSceneLoaded(const engine::SceneInfo& scene, engine::LoadMode) {
    engine::log("loaded" + scene.name);
    // Loading only shows the root that belongs to the scene; hiding it again is left to
    // OnSceneUnloaded. A name that matches neither part leaves the roots as they are.
    if (contains(scene.name, "MainMenu")) {
        setActive(rootMainMenu, true);
        setActive(rootInApp, false);
    } else if (contains(scene.name, "MainScene")) {
        setActive(rootGameplay, true);
    }
}

void UIManager::OnSceneUnloaded(const engine::SceneInfo& scene) {
    if (contains(scene.name, "MainMenu")) {
        setActive(rootMainMenu, false);
        setActive(rootInApp, false);
    } else if (contains(scene.name, "MainScene")) {
        setActive(rootGameplay, false);
    }
}

void UIManager::Ok() {
    raise(EventGameStart);
    if (GameManager* gm = GameManager::ins.get()) {
        gm->ToggleCanvasHUD(true);
        // levelNo is a 0-based index: with 10 levels, 0 to 9 pass. Outside that range no item is
        // shown, yet gameStart is still raised below.
        if (GameManager::levelNo >= 0 && GameManager::levelNo < static_cast<int>(gm->levels.size())) {
            const auto& item = gm->levels[static_cast<std::size_t>(GameManager::levelNo)].item;
            if (item) item->setActive(true);
        }
    }
    gameStart.raise();
}

void UIManager::showSkipLevel(bool show) {
    if (!btnSkipLevel) return;
    // Switched before the row is measured, since the count of shown buttons further down must
    // already include or leave out the skip button.
    btnSkipLevel->setActive(show);
    engine::Transform* panel = btnSkipLevel->transform().parent();
    const auto* skip = btnSkipLevel->getComponent<engine::ui::RectTransform>();
    if (!panel || !skip) return;
    // The row: the skip button and the buttons beside it at its height.
    const float rowY = skip->anchoredPosition.y;
    std::vector<engine::ui::RectTransform*> row;
    for (engine::Transform* child : panel->children()) {
        auto* rect = child->object().getComponent<engine::ui::RectTransform>();
        // Hidden buttons are collected too, so the row keeps its full set of places. With the skip
        // button at y 100, a button at 100.4 belongs to the row and one at 101 does not.
        if (rect && child->object().getComponent<engine::ui::Button>() &&
            std::abs(rect->anchoredPosition.y - rowY) < 0.5f) {
            row.push_back(rect);
        }
    }
    const auto byX = [](const engine::ui::RectTransform* a, const engine::ui::RectTransform* b) {
        return a->anchoredPosition.x < b->anchoredPosition.x;
    };
    // The children need not be listed from left to right, but the first and last slot are used as
    // the row's two ends below.
    std::sort(row.begin(), row.end(), byX);
    // Slots are taken again only when the number of buttons changes. Reading them on each call
    // would pick up positions this method has already shifted, and the designed places would be
    // lost.
    if (m_skipRowSlots.size() != row.size()) {
        m_skipRowSlots.clear();
        for (const engine::ui::RectTransform* rect : row) m_skipRowSlots.push_back(rect->anchoredPosition.x);
    }
    std::size_t shown = 0;
    for (const engine::ui::RectTransform* rect : row) shown += rect->object().activeSelf() ? 1 : 0;
    // Also covers an empty row: front() and back() need at least one slot, and shown - 1 would
    // wrap around at zero.
    if (shown == 0) return;
    // The shown buttons take the first slots, moved so they are centred where the whole row is.
    const float rowMiddle = (m_skipRowSlots.front() + m_skipRowSlots.back()) / 2.f;
    // With slots -200, 0 and 200 and two buttons shown, the row's middle is 0 and the first two
    // slots centre on -100, so the shift is 100 and the buttons land at -100 and 100. With all
    // three shown the shift is 0, which restores the designed places.
    const float shift = rowMiddle - (m_skipRowSlots.front() + m_skipRowSlots[shown - 1]) / 2.f;
    std::size_t slot = 0;
    for (engine::ui::RectTransform* rect : row) {
        // A hidden button keeps its last x and uses up no slot.
        if (!rect->object().activeSelf()) continue;
        rect->anchoredPosition.x = m_skipRowSlots[slot++] + shift;
    }
}

}  // namespace game
