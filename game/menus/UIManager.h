#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/level/LevelEvents.h"
#include "game/level/LevelScreens.h"
#include "game/menus/GameEvents.h"
#include "game/menus/WatchVideoType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneInfo.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class GameEventAsset;
struct GameSettings;

/// The menu manager: one for the whole run (kept across scene loads; later copies remove
/// themselves). It carries the menu and HUD root panels, switches them as the main menu and the
/// game scene load and unload, owns the class-wide game events and raises the designer-bound event
/// assets the panels listen to.
class UIManager : public engine::Component, public LevelScreens {
public:
    // ---- designer data and state, in the order the menu scenes know them ----
    WatchVideoType watchVideoType = WatchVideoType::Coins;
    static inline engine::Ref<UIManager> ins;

    engine::Ref<engine::SceneObject> rootMainMenu;
    engine::Ref<engine::SceneObject> rootGameplay;
    engine::Ref<engine::SceneObject> rootInApp;
    engine::Ref<engine::ui::Slider> musicSlider;
    engine::Ref<engine::ui::Slider> soundSlider;
    std::string levelToLoad = "LevelSelection";
    engine::Ref<engine::ui::Image> imgHealthBar;
    engine::Ref<engine::ui::Image> imgStaminaBar;
    engine::Ref<engine::SceneObject> btnSkipLevel;
    engine::Ref<engine::SceneObject> btn2xCoins;
    engine::Ref<engine::SceneObject> MainPnl;
    engine::Ref<engine::ui::Text> txtSuccessTotalCash;
    engine::Ref<engine::ui::Text> txtFailCash;
    engine::Ref<engine::ui::Text> txtIns;
    engine::Ref<engine::ui::Text> txtPlayerName;
    engine::Ref<engine::ui::Text> txtRoboTargets;
    engine::Ref<engine::ui::Text> txtCarsTargets;
    engine::Ref<engine::ui::Text> txtTanksTargets;
    engine::Ref<engine::ui::Text> txtJetsTargets;
    /// The ending after the last level of the table: "all cleared", the total score and stars, and the
    /// way back to the level selection. Shown by NextLevel in place of the next load.
    engine::Ref<engine::SceneObject> endingPnl;
    engine::Ref<engine::ui::Text> txtEndingScore;
    engine::Ref<engine::ui::Text> txtEndingStars;
    /// The stars a won level earns (what NextLevel records, and the success panel shows).
    static constexpr int kStarsForAWin = 3;

    // Designer-bound event assets (resources/events/...), raised by the steps named in their comments.
    std::shared_ptr<GameEventAsset> EventBeforeStart;  ///< the game scene's level controller is created
    std::shared_ptr<GameEventAsset> EventInstruction;  ///< a level shows its instruction
    std::shared_ptr<GameEventAsset> EventGameStart;    ///< the level starts (Ok, or no instruction)
    std::shared_ptr<GameEventAsset> EventGamePause;
    std::shared_ptr<GameEventAsset> EventGameResume;
    std::shared_ptr<GameEventAsset> EventGameOver;     ///< failure panel time
    std::shared_ptr<GameEventAsset> EventLevelUp;      ///< success panel time
    std::shared_ptr<GameEventAsset> EventLevelUpRate;  ///< success after an odd 0-based level: rating prompt

    std::shared_ptr<GameSettings> settings;

    // ---- class-wide game events ----
    // The run's steps are the level's own events; the menus raise them under these names.
    static inline engine::Event<>& gameStart = LevelEvents::gameStart;
    static inline engine::Event<>& pause = LevelEvents::pause;
    static inline engine::Event<>& resume = LevelEvents::resume;
    static inline engine::Event<>& skipLevel = LevelEvents::skipLevel;
    static inline GameOverEvent gameOver;
    static inline LevelUpEvent levelUp;
    static inline WatchVideCoins watchVideoCoin;
    static inline engine::Event<>& coin2x = LevelEvents::coin2x;

    static void describe(engine::Describe<UIManager>& d);

    // ---- lifecycle and panel switching ----
    void onCreate() override;
    void onFirstFrame() override;
    void onRemove() override;
    void OnSceneLoaded(const engine::SceneInfo& scene, engine::LoadMode mode);
    void OnSceneUnloaded(const engine::SceneInfo& scene);

    /// The instruction panel's confirm button: raises EventGameStart, shows the HUD and the level's
    /// item, then raises gameStart.
    void Ok();

    // ---- the level's screens ----
    engine::ui::Text* instructionText() const override { return txtIns.get(); }
    engine::ui::Text* successCashText() const override { return txtSuccessTotalCash.get(); }
    engine::ui::Text* failCashText() const override { return txtFailCash.get(); }
    engine::ui::Text* robotTargetsText() const override { return txtRoboTargets.get(); }
    engine::ui::Text* carTargetsText() const override { return txtCarsTargets.get(); }
    engine::ui::Text* tankTargetsText() const override { return txtTanksTargets.get(); }
    engine::ui::Text* jetTargetsText() const override { return txtJetsTargets.get(); }
    engine::ui::Image* healthBar() const override { return imgHealthBar.get(); }
    engine::ui::Image* staminaBar() const override { return imgStaminaBar.get(); }
    void levelCreated() override { raise(EventBeforeStart); }
    void instructionShown() override { raise(EventInstruction); }
    void levelStarted() override { raise(EventGameStart); }
    void showMainPanel(bool show) override;
    void showGameplay(bool show) override;
    void levelWon(bool askRating) override { raise(askRating ? EventLevelUpRate : EventLevelUp); }
    void levelFailed(bool offerSkip) override {
        showSkipLevel(offerSkip);
        raise(EventGameOver);
    }

    /// Raises an event asset when it is set.
    static void raise(const std::shared_ptr<GameEventAsset>& event);

    // ---- menu actions (buttons and sliders; UIManagerMenuActions.cpp) ----

    /// The store page listing the maker's other games, opened by `More()` (a setting).
    std::string moreGamesUrl = "https://play.google.com/store/apps/developer?id=Quenmark";
    /// Designer-set: the main menu's line saying that no browser could be started for "More games";
    /// shown for `kNoticeSeconds` when the store page cannot be opened.
    engine::Ref<engine::SceneObject> moreGamesNotice;
    static constexpr double kNoticeSeconds = 4.0;

    static void describeMenuActions(engine::Describe<UIManager>& d);

    /// Subscribes `onRewardedVideoCompleted` to the ad sequencer's rewarded-completion event while enabled.
    ~UIManager() override;
    void onEnable() override;
    void onDisable() override;

    /// Plays "ButtonSound" through the global audio player (nothing when there is none).
    void ButtonSound();
    /// Loads build index 0 (the main menu).
    void MainMenu();
    /// Opens `moreGamesUrl` outside the game; when no browser can be started, says so on screen
    /// (`moreGamesNotice`) instead of doing nothing visible.
    void More();
    engine::Routine HideMoreGamesNotice();
    /// Ends the run after this frame.
    void Exit();
    /// The music slider: stores its value in the settings and scales the "Music" object's volume.
    /// Both volumes are also kept for later runs (see PlayerSettings).
    void ChangeMusisVolume();
    void ChangeSoundVolume();
    /// Loads `levelToLoad`; also the shop's play button.
    void MM_PlayLevel();
    /// Time scale 0.00099 (game time creeps on), then `pause` and EventGamePause.
    void Pause();
    /// Time scale 1, then `resume` and EventGameResume.
    void Resume();
    /// Reloads the active scene by its build index; the time scale stays as it is.
    void Restart();
    /// Hides the gameplay root, records the level as won with 3 stars and loads "LevelSelection".
    void NextLevel();
    /// Notes the reward (a WatchVideoType value) and asks the ad sequencer for a rewarded video in
    /// slot 3; nothing is asked when there is no sequencer.
    void WatchRewardedVideo(int type);
    void Coin2XWatchVideo();
    void SkipLevel();
    /// Shows or hides the failure panel's skip button; the buttons of its row that show close up
    /// about the row's middle, so a hidden skip leaves no hole beside Restart.
    void showSkipLevel(bool show);
    /// Closes the rating prompt: raises EventLevelUp while a level success is in progress.
    void CloseNativeRate();
    /// The rating prompt's rate button: opens `rateUrl` (the game's store page), then goes on as
    /// `CloseNativeRate` does.
    void RateGame();
    std::string rateUrl = "https://play.google.com/store/apps/details?id=com.Quenmark.velstrand";
    /// A rewarded video was watched to the end: pays the reward of the last request.
    void onRewardedVideoCompleted();

private:
    int m_noticePresses = 0;
    /// The designed places (x) of the skip button's row, left to right, taken on the first change:
    /// the panel outlives the scenes and its buttons are moved.
    std::vector<float> m_skipRowSlots;
    /// The volumes are kept in the preference store half a real second after the last slider move,
    /// so a drag writes once instead of every frame.
    void keepVolumesSoon();
    engine::Routine KeepVolumes();

    bool m_duplicate = false;
    bool m_keepVolumesPending = false;  // a later copy that removes itself
    bool m_subscribed = false;          // to the world's scene notifications
    bool m_rewardedSubscribed = false;  // to the ad sequencer's rewarded-completion event
};

}  // namespace game
