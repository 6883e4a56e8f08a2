/*
 * Clears the game's class-wide state, such as static instance pointers and event handlers, when
 * the last world carrying this service ends. Each service instance stands for one live world: the
 * constructor adds one to a shared count and the destructor takes one off. With two worlds alive,
 * ending the first leaves the count at 1 and the statics untouched.
 */
#include "game/register/ClassWide.h"

#include <atomic>

#include "game/ads/AdsSequence.h"
#include "game/ads/Promo_Image.h"
#include "game/effects/GlobalAudioPlayer.h"
#include "game/level/GameManager.h"
#include "game/level/LevelEvents.h"
#include "game/level/LevelProgress.h"
#include "game/level/LevelScreens.h"
#include "game/menus/UIManager.h"
#include "game/player/PlayerTransformation.h"
#include "game/progression/LevelManager.h"
#include "platform/packages/character/Health.h"

namespace game {
namespace {
std::atomic<std::size_t> g_liveWorlds{0};
}

void resetClassWide() {
    LevelEvents::reset();
    LevelScreens::reset();
    LevelProgress::reset();
    GameManager::ins = nullptr;
    UIManager::ins = nullptr;
    // Static events outlive a world, so handlers left in them would still be there for the next
    // one.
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
    // `fetch_sub` answers the count before the subtraction, so 1 means that this was the last
    // world.
    if (g_liveWorlds.fetch_sub(1, std::memory_order_relaxed) == 1) resetClassWide();
}

std::size_t ClassWideReset::liveWorlds() { return g_liveWorlds.load(std::memory_order_relaxed); }

}  // namespace game
