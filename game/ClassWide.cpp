/*
 * Counts the live game worlds and ties the cleanup of class-wide state to that count. Each
 * ClassWideReset adds one when built and takes one off when destroyed, and the one that brings the
 * count to zero calls resetClassWide.
 */
#include "game/ClassWide.h"

#include <atomic>

#include "ads/AdsSequence.h"
#include "ads/Promo_Image.h"
#include "audio_fx/GlobalAudioPlayer.h"
#include "level/GameManager.h"
#include "level/LevelEvents.h"
#include "level/LevelProgress.h"
#include "level/LevelScreens.h"
#include "platform/packages/character/Health.h"
#include "player/PlayerTransformation.h"
#include "progression/LevelManager.h"
#include "ui/UIManager.h"

namespace game {
namespace {
std::atomic<std::size_t> g_liveWorlds{0};
}

// A new class-wide event or instance reference needs a line here, or it outlives the last world.
void resetClassWide() {
    LevelEvents::reset();
    LevelScreens::reset();
    LevelProgress::reset();
    GameManager::ins = nullptr;
    UIManager::ins = nullptr;
    UIManager::gameOver.clear();
    UIManager::levelUp.clear();
    UIManager::watchVideoCoin.clear();
    LevelManager::ins = nullptr;
    PlayerTransformation::ins = nullptr;
    Promo_Image::ins = nullptr;
    AdsSequence::instance = nullptr;
    AdsSequence::onRewardedVideoAdCompletedEvent.clear();
    GlobalAudioPlayer::audioPlayer = nullptr;
    engine::character::Health::damageLanded.clear();
}

ClassWideReset::ClassWideReset() { g_liveWorlds.fetch_add(1, std::memory_order_relaxed); }

// A world drops its services before its objects; the objects' own unsubscribing afterwards finds
// nothing left to remove, which is harmless.
ClassWideReset::~ClassWideReset() {
    // fetch_sub answers the count before the subtraction. With two worlds alive, the first to end
    // sees 2 and leaves the shared state to the other; the second sees 1 and clears it.
    if (g_liveWorlds.fetch_sub(1, std::memory_order_relaxed) == 1) resetClassWide();
}

std::size_t ClassWideReset::liveWorlds() { return g_liveWorlds.load(std::memory_order_relaxed); }

}  // namespace game
