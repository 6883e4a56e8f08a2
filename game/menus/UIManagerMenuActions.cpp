// The menu actions of the menu manager: the operations its buttons and sliders are bound to, and the
// payout of rewarded videos.

#include <algorithm>

#include "game/ads/AdsSequence.h"
#include "game/effects/AudioPlayer.h"
#include "game/effects/GameSettings.h"
#include "game/effects/GlobalAudioPlayer.h"
#include "game/level/GameManager.h"
#include "game/level/LevelProgress.h"
#include "game/level/PrefKeys.h"
#include "game/menus/PlayerSettings.h"
#include "game/menus/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/web/Web.h"

namespace game {

namespace {
constexpr float kPausedTimeScale = 0.00099f;
constexpr int kRewardedSlot = 3;
}  // namespace

void UIManager::describeMenuActions(engine::Describe<UIManager>& d) {
    d.field("moreGamesUrl", &UIManager::moreGamesUrl)
        .field("moreGamesNotice", &UIManager::moreGamesNotice)
        .field("rateUrl", &UIManager::rateUrl)
        .method("RateGame", &UIManager::RateGame)
        .method("ButtonSound", &UIManager::ButtonSound)
        .method("MainMenu", &UIManager::MainMenu)
        .method("More", &UIManager::More)
        .method("Exit", &UIManager::Exit)
        .method("ChangeMusisVolume", &UIManager::ChangeMusisVolume)
        .method("ChangeSoundVolume", &UIManager::ChangeSoundVolume)
        .method("MM_PlayLevel", &UIManager::MM_PlayLevel)
        .method("Pause", &UIManager::Pause)
        .method("Resume", &UIManager::Resume)
        .method("Restart", &UIManager::Restart)
        .method("NextLevel", &UIManager::NextLevel)
        .method("WatchRewardedVideo", &UIManager::WatchRewardedVideo)
        .method("Coin2XWatchVideo", &UIManager::Coin2XWatchVideo)
        .method("SkipLevel", &UIManager::SkipLevel)
        .method("CloseNativeRate", &UIManager::CloseNativeRate)
        .method("onRewardedVideoCompleted", &UIManager::onRewardedVideoCompleted);
}

void UIManager::onEnable() {
    // A later copy removes itself at once; only the surviving manager pays rewards.
    if (m_duplicate || m_rewardedSubscribed) return;
    // The event is class-wide and outlives worlds (tests make many); a world torn down without disabling
    // its objects must not leave a call into a freed manager, so the call checks that it still lives.
    AdsSequence::onRewardedVideoAdCompletedEvent.subscribe(this, [self = engine::Ref<UIManager>(this)] {
        if (self) self->onRewardedVideoCompleted();
    });
    m_rewardedSubscribed = true;
}

UIManager::~UIManager() {
    // A world torn down without disabling its objects would leave this manager's entry in the
    // class-wide event, keyed by an address a later manager may get.
    if (m_rewardedSubscribed) AdsSequence::onRewardedVideoAdCompletedEvent.unsubscribe(this);
}

void UIManager::onDisable() {
    // The routine stops with the object: what it was about to keep is kept now.
    if (m_keepVolumesPending && settings) PlayerSettings::storeVolumes(world().prefs(), *settings);
    m_keepVolumesPending = false;
    if (!m_rewardedSubscribed) return;
    AdsSequence::onRewardedVideoAdCompletedEvent.unsubscribe(this);
    m_rewardedSubscribed = false;
}

void UIManager::ButtonSound() {
    if (GlobalAudioPlayer::audioPlayer) GlobalAudioPlayer::audioPlayer->playSFX("ButtonSound");
}

void UIManager::MainMenu() {
    ButtonSound();
    world().loadScene(0);
}

void UIManager::More() {
    ButtonSound();
    bool opened = false;
    if (engine::web::Web* web = engine::web::Web::current()) {
        opened = web->openUrl(moreGamesUrl);
    } else {
        engine::logf("More games: no web service to open {}", moreGamesUrl);
    }
    if (opened) return;
    if (engine::SceneObject* notice = moreGamesNotice.get()) {
        notice->setActive(true);
        startRoutine(HideMoreGamesNotice());
    }
}

engine::Routine UIManager::HideMoreGamesNotice() {
    // Real seconds: the line stays readable however the game's time scale is set. A later press
    // shows it anew; only the routine of the last press hides it.
    const int press = ++m_noticePresses;
    co_await engine::waitRealSeconds(kNoticeSeconds);
    if (press != m_noticePresses) co_return;
    if (engine::SceneObject* notice = moreGamesNotice.get()) notice->setActive(false);
}

void UIManager::Exit() {
    ButtonSound();
    world().requestQuit();
}

void UIManager::ChangeMusisVolume() {
    const float value = musicSlider ? musicSlider->value() : 0.f;
    if (settings) settings->MusicVolume = value;
    keepVolumesSoon();
    engine::SceneObject* music = world().find("Music");
    if (!music) return;
    auto* source = music->getComponent<engine::audio::AudioSource>();
    if (!source) return;
    float base = 1.f;
    if (AudioPlayer* player = GlobalAudioPlayer::audioPlayer.get(); player && !player->AudioList.empty()) {
        base = player->AudioList.front().volume;
    }
    source->volume = base * value;
}

void UIManager::ChangeSoundVolume() {
    if (settings && soundSlider) settings->SFXVolume = soundSlider->value();
    keepVolumesSoon();
}

void UIManager::keepVolumesSoon() {
    if (!settings || m_keepVolumesPending || m_duplicate) return;
    m_keepVolumesPending = true;
    startRoutine(KeepVolumes());
}

engine::Routine UIManager::KeepVolumes() {
    // Real seconds: the pause menu's sliders move while game time nearly stands still.
    co_await engine::waitRealSeconds(0.5);
    m_keepVolumesPending = false;
    if (settings) PlayerSettings::storeVolumes(world().prefs(), *settings);
}

void UIManager::MM_PlayLevel() {
    ButtonSound();
    world().loadScene(levelToLoad);
}

void UIManager::Pause() {
    ButtonSound();
    world().time().timeScale = kPausedTimeScale;
    pause.raise();
    raise(EventGamePause);
}

void UIManager::Resume() {
    ButtonSound();
    world().time().timeScale = 1.f;
    resume.raise();
    raise(EventGameResume);
}

void UIManager::Restart() {
    ButtonSound();
    const engine::SceneInfo& scene = world().activeScene();
    // A scene started by name that is not in the build list has no index; it reloads by its name.
    if (scene.buildIndex >= 0) {
        world().loadScene(scene.buildIndex);
    } else {
        world().loadScene(scene.name);
    }
}

void UIManager::NextLevel() {
    ButtonSound();
    // After the table's last level there is no next one: the ending shows instead of a load.
    const GameManager* gm = GameManager::ins.get();
    const bool last = gm && GameManager::levelNo + 1 >= static_cast<int>(gm->levels.size()) && endingPnl;
    if (rootGameplay && !last) rootGameplay->setActive(false);
    LevelProgress* levels = LevelProgress::current();
    if (levels && last) {
        // Recording would reload the game scene (and the last level has no successor to unlock).
    } else if (levels) {
        levels->levelCompleted(kStarsForAWin);
    } else {
        engine::log(
            "NextLevel: no LevelManger (the level was not started from the level selection); nothing is recorded");
    }
    if (!last) {
        world().loadScene("LevelSelection");
        return;
    }
    // The selection cannot store the last level's stars (it has no level after it): they count as won.
    int stars = 0;
    const std::size_t count = gm->levels.size();
    for (std::size_t i = 0; i < count; ++i) {
        const int stored = levels ? levels->starsOf(i) : 0;
        stars += i + 1 == count ? std::max(stored, kStarsForAWin) : stored;
    }
    if (txtEndingScore) txtEndingScore->setText(std::to_string(world().prefs().getInt(keys::kScore)));
    if (txtEndingStars) txtEndingStars->setText(std::to_string(stars) + " / " + std::to_string(count * kStarsForAWin));
    engine::logf("All levels cleared: score {}, {} stars", world().prefs().getInt(keys::kScore), stars);
    if (rootGameplay) {
        for (const engine::Transform* child : rootGameplay->transform().children()) child->object().setActive(false);
    }
    endingPnl->setActive(true);
}

void UIManager::WatchRewardedVideo(int type) {
    ButtonSound();
    watchVideoType = static_cast<WatchVideoType>(type);
    if (AdsSequence* ads = AdsSequence::instance.get()) ads->ShowRewardedAds(kRewardedSlot);
}

void UIManager::Coin2XWatchVideo() { WatchRewardedVideo(static_cast<int>(WatchVideoType::Coin2X)); }

void UIManager::SkipLevel() { WatchRewardedVideo(static_cast<int>(WatchVideoType::SkipLevel)); }

void UIManager::CloseNativeRate() {
    ButtonSound();
    if (GameManager::levelUpInProgress) raise(EventLevelUp);
}

void UIManager::RateGame() {
    if (engine::web::Web* web = engine::web::Web::current()) {
        web->openUrl(rateUrl);
    } else {
        engine::logf("Rate: no web service to open {}", rateUrl);
    }
    CloseNativeRate();
}

void UIManager::onRewardedVideoCompleted() {
    switch (watchVideoType) {
        case WatchVideoType::Coin2X:
            engine::log("Coin2X");
            if (btn2xCoins) btn2xCoins->setActive(false);
            coin2x.raise();
            break;
        case WatchVideoType::SkipLevel:
            engine::log("SkipLevel");
            skipLevel.raise();
            break;
        case WatchVideoType::Coins:
            engine::log("Coin");
            watchVideoCoin.raise();
            break;
    }
    engine::log("Sample: Event received : Rewarded Videos Complete");
}

}  // namespace game
