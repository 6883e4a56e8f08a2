/*
 * Runs the settings, key binding and help pages and carries each choice to the system that owns
 * it. Most handlers follow one path: click sound, change the preference or service, then read the
 * state back into the labels, so the panel shows what is in force and not what was asked for.
 * Volumes go through the menu manager's sliders when those exist. A key conflict is parked in the
 * swap members by askSwap until SwapKeys or KeepKeys answers it, and both finish through
 * closeSwap.
 */
#include "game/menus/SettingsPanel.h"

#include <algorithm>
#include <vector>

#include "game/effects/GameSettings.h"
#include "game/menus/KeyBindingRow.h"
#include "game/menus/PlayerSettings.h"
#include "game/menus/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/i18n/Localize.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

void buttonSound() {
    if (UIManager* ui = UIManager::ins.get()) ui->ButtonSound();
}

void setOnOff(const engine::Ref<engine::i18n::Localize>& value, bool on) {
    if (value) value->setTerm(on ? "settings_on" : "settings_off");
}

}  // namespace

void SettingsPanel::describe(engine::Describe<SettingsPanel>& d) {
    d.field("settingsPnl", &SettingsPanel::settingsPnl)
        .field("keysPnl", &SettingsPanel::keysPnl)
        .field("helpPnl", &SettingsPanel::helpPnl)
        .field("musicSlider", &SettingsPanel::musicSlider)
        .field("soundSlider", &SettingsPanel::soundSlider)
        .field("lookSlider", &SettingsPanel::lookSlider)
        .field("touchValue", &SettingsPanel::touchValue)
        .field("fullscreenValue", &SettingsPanel::fullscreenValue)
        .field("qualityValue", &SettingsPanel::qualityValue)
        .field("renderScaleValue", &SettingsPanel::renderScaleValue)
        .field("conflictPnl", &SettingsPanel::conflictPnl)
        .field("conflictText", &SettingsPanel::conflictText)
        .field("languages", &SettingsPanel::languages)
        .method("SwapKeys", &SettingsPanel::SwapKeys)
        .method("KeepKeys", &SettingsPanel::KeepKeys)
        .method("Open", &SettingsPanel::Open)
        .method("Close", &SettingsPanel::Close)
        .method("OpenKeys", &SettingsPanel::OpenKeys)
        .method("CloseKeys", &SettingsPanel::CloseKeys)
        .method("OpenHelp", &SettingsPanel::OpenHelp)
        .method("CloseHelp", &SettingsPanel::CloseHelp)
        .method("ChangeMusicVolume", &SettingsPanel::ChangeMusicVolume)
        .method("ChangeSoundVolume", &SettingsPanel::ChangeSoundVolume)
        .method("ChangeLookSensitivity", &SettingsPanel::ChangeLookSensitivity)
        .method("NextLanguage", &SettingsPanel::NextLanguage)
        .method("ToggleTouchControls", &SettingsPanel::ToggleTouchControls)
        .method("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
        .method("NextQuality", &SettingsPanel::NextQuality)
        .method("NextRenderScale", &SettingsPanel::NextRenderScale)
        .method("ResetBindings", &SettingsPanel::ResetBindings);
}

// Leaves `page` as the only one of the three open; null closes them all. The target is skipped
// while hiding, so a page already open is not switched off and on again.
void SettingsPanel::show(const engine::Ref<engine::SceneObject>& page) {
    // Hiding a page first: a key row still waiting for a key gives up.
    for (const engine::Ref<engine::SceneObject>* p : {&settingsPnl, &keysPnl, &helpPnl}) {
        if (*p && p->get() != page.get()) (*p)->setActive(false);
    }
    if (page) page->setActive(true);
}

void SettingsPanel::Open() {
    buttonSound();
    show(settingsPnl);
    // Values may have changed elsewhere while the page was closed, so each opening reads them
    // afresh.
    syncFromSettings();
    syncLook();
    refreshSwitches();
}

void SettingsPanel::Close() {
    buttonSound();
    show(nullptr);
}

void SettingsPanel::OpenKeys() {
    buttonSound();
    show(keysPnl);
    refreshRows();
}

// Goes back to the settings page, unlike CloseHelp, which leaves no page open.
void SettingsPanel::CloseKeys() {
    buttonSound();
    show(settingsPnl);
    syncFromSettings();
    syncLook();
    refreshSwitches();
}

void SettingsPanel::OpenHelp() {
    buttonSound();
    show(helpPnl);
}

void SettingsPanel::CloseHelp() {
    buttonSound();
    show(nullptr);
}

void SettingsPanel::ChangeMusicVolume(float value) {
    UIManager* ui = UIManager::ins.get();
    if (ui && ui->musicSlider) {
        ui->musicSlider->setValue(value);  // its own change runs the menu manager's music step
        return;
    }
    // No menu manager (a test scene): the shared asset and the store still get it.
    if (auto settings = world().assets().resource<GameSettings>("GameSettings")) {
        // The asset changes first because storeVolumes reads the volumes from it.
        settings->MusicVolume = value;
        PlayerSettings::storeVolumes(world().prefs(), *settings);
    }
}

void SettingsPanel::ChangeSoundVolume(float value) {
    // Same route as the music volume: the menu manager's slider when there is one, else the asset
    // and the store.
    UIManager* ui = UIManager::ins.get();
    if (ui && ui->soundSlider) {
        ui->soundSlider->setValue(value);
        return;
    }
    if (auto settings = world().assets().resource<GameSettings>("GameSettings")) {
        settings->SFXVolume = value;
        PlayerSettings::storeVolumes(world().prefs(), *settings);
    }
}

// Inverse of lookSensitivityAt: maps the sensitivity range evenly onto 0..1. A value outside the
// range puts the slider at the nearer end.
float SettingsPanel::lookSliderValue(float sensitivity) {
    using engine::input::Input;
    return std::clamp(
        (sensitivity - Input::kMinLookSensitivity) / (Input::kMaxLookSensitivity - Input::kMinLookSensitivity), 0.f,
        1.f);
}

// Slider 0 gives the minimum, 1 the maximum and 0.5 the midpoint between them. Clamping first
// keeps the result inside the input layer's limits.
float SettingsPanel::lookSensitivityAt(float sliderValue) {
    using engine::input::Input;
    return Input::kMinLookSensitivity +
           std::clamp(sliderValue, 0.f, 1.f) * (Input::kMaxLookSensitivity - Input::kMinLookSensitivity);
}

void SettingsPanel::ChangeLookSensitivity(float value) {
    if (engine::input::Input* in = world().service<engine::input::Input>())
        in->setLookSensitivity(world().prefs(), lookSensitivityAt(value));
}

void SettingsPanel::NextLanguage() {
    buttonSound();
    if (languages.empty()) return;
    const std::string current = engine::i18n::Translations::of(world()).language();
    auto it = std::find(languages.begin(), languages.end(), current);
    // Wraps from the last language to the first, and also starts at the first when the current one
    // is not in the list. With "en" and "de", "de" leads back to "en".
    const std::string& next =
        (it == languages.end() || std::next(it) == languages.end()) ? languages.front() : *std::next(it);
    engine::i18n::Localize::setLanguage(world(), next);
    engine::logf("Settings: language {}", next);
}

void SettingsPanel::ToggleTouchControls() {
    buttonSound();
    engine::input::Input* in = world().service<engine::input::Input>();
    if (!in) return;
    // The preferences go along with the new state so that the input layer can keep the choice.
    in->setTouchControlsShown(world().prefs(), !in->touchControlsShown());
    refreshSwitches();
}

void SettingsPanel::ToggleFullscreen() {
    buttonSound();
    const bool on = !engine::Screen::fullscreen();
    engine::Screen::setFullscreen(on);
    // This stores the wish; refreshSwitches then reads the actual state from the window, so the
    // label stays right if the two differ.
    world().prefs().setInt(engine::kFullscreenPrefKey, on ? 1 : 0);
    refreshSwitches();
}

void SettingsPanel::NextQuality() {
    using engine::render::QualityLevel;
    using engine::render::RenderQuality;
    buttonSound();
    // Steps through the levels 0, 1, 2 and back to 0. The 3 must match the number of levels and
    // the entries of `kTerms` in refreshSwitches.
    const int next = (static_cast<int>(RenderQuality::fromPrefs(world().prefs()).level) + 1) % 3;
    // Has to be stored before applyQuality, which builds the quality from the preferences.
    RenderQuality::storeLevel(world().prefs(), static_cast<QualityLevel>(next));
    applyQuality();
}

void SettingsPanel::NextRenderScale() {
    using engine::render::RenderQuality;
    buttonSound();
    static constexpr int kSteps[] = {100, 85, 75, 60, 50};
    const int now = RenderQuality::fromPrefs(world().prefs()).renderScalePercent();
    // The first step below the current scale, so a level's own 85 % goes on to 75 %.
    int next = kSteps[0];
    // The steps must stay in falling order for the first match to be the nearest lower one: 70
    // goes to 60. At 50 or less none is lower, so `next` keeps its starting value and the cycle
    // returns to 100.
    for (int step : kSteps) {
        if (step < now) {
            next = step;
            break;
        }
    }
    RenderQuality::storeRenderScale(world().prefs(), next);
    applyQuality();
}

// Rebuilds the whole quality from the preferences, so a change of level and a change of scale take
// the same path. Without a renderer the labels are still updated.
void SettingsPanel::applyQuality() {
    const engine::render::RenderQuality quality = engine::render::RenderQuality::fromPrefs(world().prefs());
    if (auto* renderer = world().service<engine::render::Renderer>()) renderer->setQuality(quality);
    refreshSwitches();
}

void SettingsPanel::ResetBindings() {
    buttonSound();
    if (engine::input::Input* in = world().service<engine::input::Input>()) in->resetKeyBindings(world().prefs());
    // The rows do not watch for binding changes themselves, so they have to be told.
    refreshRows();
}

// Parks the conflict and shows the question; no binding changes here. The rows are held as
// references that may turn up empty, since they could be gone by the time the player answers. A
// new question replaces one still open.
void SettingsPanel::askSwap(KeyBindingRow& row, KeyBindingRow& holder, const std::string& key) {
    m_swapRow = engine::Ref<KeyBindingRow>(&row);
    m_swapHolder = engine::Ref<KeyBindingRow>(&holder);
    m_swapKey = key;
    std::string question = engine::i18n::Translations::of(world()).translate("settings_key_taken");
    const auto put = [&question](std::string_view slot, const std::string& value) {
        // Looking slots up by name lets each translation order them as it likes. Only the first
        // occurrence is filled, and a slot the text lacks is skipped.
        if (const std::size_t at = question.find(slot); at != std::string::npos)
            question.replace(at, slot.size(), value);
    };
    put("{key}", KeyBindingRow::shownKeyName(world(), key));
    put("{holder}", holder.caption());
    put("{action}", row.caption());
    if (conflictText) conflictText->setText(question);
    if (conflictPnl) {
        conflictPnl->setActive(true);
    } else {
        engine::logf("Settings: {} is already on {}; {} keeps its keys", key, holder.action, row.action);
        // With no panel there is nobody to answer, so the question is dropped at once and the keys
        // stay as they were.
        closeSwap();
    }
}

void SettingsPanel::SwapKeys() {
    buttonSound();
    KeyBindingRow* row = m_swapRow.get();
    KeyBindingRow* holder = m_swapHolder.get();
    engine::input::Input* in = world().service<engine::input::Input>();
    // If a row or the input service is gone, nothing is bound and the question simply closes.
    if (row && holder && in) {
        // The holder keeps its other keys and takes the row's old ones; the row gets the key alone.
        const std::string given = row->keys();
        // Both lists are read before either binding changes. Say the row has "Space", the holder
        // "K,E", and the key is K: `kept` becomes "E", then "E,Space", and the row ends up with
        // "K".
        std::string kept;
        const std::string held = holder->keys();
        KeyBindingRow::forEachKey(held, [&](std::string_view k) {
            if (KeyBindingRow::sameKeyName(k, m_swapKey)) return;
            if (!kept.empty()) kept += ',';
            kept += k;
        });
        // The comma goes in only when both sides have keys, so the list gets no empty item. If
        // neither has any, the holder is left without a key.
        if (!given.empty()) kept += (kept.empty() ? "" : ",") + given;
        // The holder gives up the key before the row takes it, so the two actions do not share it
        // in between.
        in->bindKey(world().prefs(), holder->action, kept);
        in->bindKey(world().prefs(), row->action, m_swapKey);
        engine::logf("Settings: {} is now on {}; {} takes {}", row->action, m_swapKey, holder->action,
                     kept.empty() ? "no key" : kept);
    }
    // Clears `m_swapKey`, so it must follow the last use of the key above.
    closeSwap();
    refreshRows();
}

void SettingsPanel::KeepKeys() {
    buttonSound();
    if (m_swapRow && m_swapHolder) {
        engine::logf("Settings: {} stays on {}; {} keeps its keys", m_swapKey, m_swapHolder->action, m_swapRow->action);
    }
    // Refusing binds nothing; dropping the parked rows is enough to leave both actions as they
    // were.
    closeSwap();
    refreshRows();
}

void SettingsPanel::closeSwap() {
    m_swapRow.reset();
    m_swapHolder.reset();
    m_swapKey.clear();
    if (conflictPnl) conflictPnl->setActive(false);
}

// Compares the window's state with the one last shown. refreshSwitches records the new state, so a
// change costs one refresh and not one per frame. While the page is closed nothing is done,
// because opening it refreshes anyway.
void SettingsPanel::onUpdate() {
    // F11 in the window, or a window that refused full screen, changes it behind the panel's back.
    if (engine::Screen::fullscreen() != m_shownFullscreen && settingsPnl && settingsPnl->activeInHierarchy())
        refreshSwitches();
}

void SettingsPanel::syncFromSettings() {
    auto settings = world().assets().resource<GameSettings>("GameSettings");
    if (!settings) return;
    // Set without notifying: a normal change would come back through ChangeMusicVolume as if the
    // player had moved the slider.
    if (musicSlider) musicSlider->setValueWithoutNotify(settings->MusicVolume);
    if (soundSlider) soundSlider->setValueWithoutNotify(settings->SFXVolume);
}

void SettingsPanel::syncLook() {
    const engine::input::Input* in = world().service<engine::input::Input>();
    // Also silent, as otherwise merely opening the page could write the sensitivity back to the
    // preferences.
    if (lookSlider && in) lookSlider->setValueWithoutNotify(lookSliderValue(in->lookSensitivity()));
}

void SettingsPanel::refreshSwitches() {
    const engine::input::Input* in = world().service<engine::input::Input>();
    // Without an input service the label reads "on".
    setOnOff(touchValue, !in || in->touchControlsShown());
    // Kept for onUpdate, which refreshes again when the window's state departs from this.
    m_shownFullscreen = engine::Screen::fullscreen();
    setOnOff(fullscreenValue, m_shownFullscreen);
    const engine::render::RenderQuality quality = engine::render::RenderQuality::fromPrefs(world().prefs());
    static constexpr const char* kTerms[] = {"quality_low", "quality_medium", "quality_high"};
    // The level is used directly as an index, so `kTerms` must follow the order of the enum's
    // values, 0 to 2.
    if (qualityValue) qualityValue->setTerm(kTerms[static_cast<int>(quality.level)]);
    if (renderScaleValue) renderScaleValue->text = std::to_string(quality.renderScalePercent()) + " %";
}

// One binding change can alter two rows, as a swap does, so the rows under the panel are all
// rewritten together.
void SettingsPanel::refreshRows() {
    std::vector<KeyBindingRow*> rows;
    object().getComponentsInChildren<KeyBindingRow>(rows, true);
    for (KeyBindingRow* row : rows) row->refresh();
}

}  // namespace game
