#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
}
namespace engine::i18n {
class Localize;
}
namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class KeyBindingRow;

/// The settings and help panels of the main menu and the pause menu (template "SettingsPanel"): the
/// music and effects volumes, the look sensitivity, the language, the key bindings (rows of KeyBindingRow), the
/// on-screen touch controls and full screen. Every choice takes effect at once and is kept in the preference store:
/// volumes through the menu manager (PlayerSettings), the language as "Language", the keys and the touch controls
/// through the input layer, full screen as "window.fullscreen" (the window follows), the graphics quality and the
/// render scale as "GraphicsQuality" and "RenderScale" (the renderer follows from the next frame).
class SettingsPanel : public engine::Component {
public:
    engine::Ref<engine::SceneObject> settingsPnl;
    engine::Ref<engine::SceneObject> keysPnl;  ///< the key bindings, a page of their own
    engine::Ref<engine::SceneObject> helpPnl;
    engine::Ref<engine::ui::Slider> musicSlider;
    engine::Ref<engine::ui::Slider> soundSlider;
    /// The look sensitivity (input::Input::lookSensitivity), its range spread over the slider's 0..1.
    engine::Ref<engine::ui::Slider> lookSlider;
    /// Show "On" / "Off" (terms "settings_on", "settings_off") for the two switches.
    engine::Ref<engine::i18n::Localize> touchValue;
    engine::Ref<engine::i18n::Localize> fullscreenValue;
    /// Shows the quality level (terms "quality_low", "quality_medium", "quality_high").
    engine::Ref<engine::i18n::Localize> qualityValue;
    /// Shows the render scale in percent.
    engine::Ref<engine::ui::Text> renderScaleValue;
    /// The question shown when a new key is another action's already: swap the two, or keep both.
    engine::Ref<engine::SceneObject> conflictPnl;
    engine::Ref<engine::ui::Text> conflictText;
    /// The languages the language button steps through, by file name of assets/i18n/.
    std::vector<std::string> languages{"en", "de"};

    static void describe(engine::Describe<SettingsPanel>& d);

    void Open();
    void Close();
    /// The key bindings page, in place of the settings page; closing it returns there.
    void OpenKeys();
    void CloseKeys();
    void OpenHelp();
    void CloseHelp();
    /// Slider callbacks (0..1); they move the menu manager's sliders, so every volume slider agrees.
    void ChangeMusicVolume(float value);
    void ChangeSoundVolume(float value);
    void ChangeLookSensitivity(float value);
    /// The slider position 0..1 of a sensitivity, and back.
    static float lookSliderValue(float sensitivity);
    static float lookSensitivityAt(float sliderValue);
    void NextLanguage();
    void ToggleTouchControls();
    void ToggleFullscreen();
    /// Low, medium, high, low ...; the render scale goes back to the level's own.
    void NextQuality();
    /// 100, 85, 75, 60, 50 %, then 100 again.
    void NextRenderScale();
    /// Puts every key back on its built-in binding.
    void ResetBindings();
    /// Asks whether `row` takes `key` from `holder`, which gets `row`'s keys in exchange.
    void askSwap(KeyBindingRow& row, KeyBindingRow& holder, const std::string& key);
    /// The answers: swap the keys as asked, or leave both actions as they were.
    void SwapKeys();
    void KeepKeys();
    bool askingSwap() const { return static_cast<bool>(m_swapRow); }

    void onUpdate() override;

private:
    /// Shows one of the three pages (or none) and hides the others.
    void show(const engine::Ref<engine::SceneObject>& page);
    void syncFromSettings();
    void syncLook();
    void refreshSwitches();
    void applyQuality();
    void refreshRows();

    bool m_shownFullscreen = false;
    engine::Ref<KeyBindingRow> m_swapRow, m_swapHolder;
    std::string m_swapKey;
    void closeSwap();
};

}  // namespace game
