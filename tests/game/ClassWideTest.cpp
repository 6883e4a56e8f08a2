/*
 * Checks that what a world puts into static events and instance references does not outlive it.
 * Two lists pair a printable name with closures, so events of different signatures and references
 * of different kinds can be tested in plain loops. The test starts a world in an inner block,
 * leaves a listener on the listed events, lets the block destroy the world and then asks whether
 * everything listed is empty. A new static event or reference has to be added to its list, or a
 * leftover in it goes unnoticed.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/AdsSequence.h"
#include "game/ads/Promo_Image.h"
#include "game/effects/GlobalAudioPlayer.h"
#include "game/effects/Mirel_CameraShake.h"
#include "game/level/GameManager.h"
#include "game/level/LevelEvents.h"
#include "game/level/LevelProgress.h"
#include "game/level/LevelScreens.h"
#include "game/level/PrefKeys.h"
#include "game/menus/UIManager.h"
#include "game/player/PlayerTransformation.h"
#include "game/progression/LevelManager.h"
#include "game/register/ClassWide.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"
#include "platform/packages/character/Health.h"
#include "support/TestWorld.h"

namespace {

/// A class-wide event: a listener is left on it the way a component of the world that forgot to
/// unsubscribe would leave one.
struct EventCase {
    const char* name;
    // The token stands for the subscriber. Nothing here unsubscribes it, so the listener goes only
    // if the end of the world clears the event.
    std::function<void(const void* token)> leaveListener;
    std::function<bool()> empty;
};

// Hides the event's argument types behind two closures, so events with different signatures fit
// one list. The closures hold e by reference, so e must outlive them, as the static events do.
template <class... Args>
EventCase eventCase(const char* name, engine::Event<Args...>& e) {
    return {name, [&e](const void* token) { e.subscribe(token, [](Args...) {}); }, [&e] { return e.empty(); }};
}

/// A class-wide instance reference.
struct InstanceCase {
    const char* name;
    // True while the reference still points at something, or, for the shakers, while at least one
    // is enabled.
    std::function<bool()> set;
};

// The list is built anew on each call, but its closures refer to the same static events, so the
// list made after the world's end sees the listeners left through the earlier one.
std::vector<EventCase> events() {
    return {
        eventCase("LevelEvents::enemyKilled", game::LevelEvents::enemyKilled),
        eventCase("LevelEvents::bonusEarned", game::LevelEvents::bonusEarned),
        eventCase("LevelEvents::gameStart", game::LevelEvents::gameStart),
        eventCase("LevelEvents::pause", game::LevelEvents::pause),
        eventCase("LevelEvents::resume", game::LevelEvents::resume),
        eventCase("LevelEvents::skipLevel", game::LevelEvents::skipLevel),
        eventCase("LevelEvents::coin2x", game::LevelEvents::coin2x),
        eventCase("UIManager::gameOver", game::UIManager::gameOver),
        eventCase("UIManager::levelUp", game::UIManager::levelUp),
        eventCase("UIManager::watchVideoCoin", game::UIManager::watchVideoCoin),
        eventCase("AdsSequence::onRewardedVideoAdCompletedEvent", game::AdsSequence::onRewardedVideoAdCompletedEvent),
        eventCase("Health::damageLanded", engine::character::Health::damageLanded)};
}

std::vector<InstanceCase> instances() {
    return {{"GameManager::ins", [] { return static_cast<bool>(game::GameManager::ins); }},
            {"UIManager::ins", [] { return static_cast<bool>(game::UIManager::ins); }},
            {"LevelScreens::current", [] { return game::LevelScreens::current() != nullptr; }},
            {"LevelProgress::current", [] { return game::LevelProgress::current() != nullptr; }},
            {"LevelManager::ins", [] { return static_cast<bool>(game::LevelManager::ins); }},
            {"PlayerTransformation::ins", [] { return game::PlayerTransformation::ins != nullptr; }},
            {"Promo_Image::ins", [] { return static_cast<bool>(game::Promo_Image::ins); }},
            {"AdsSequence::instance", [] { return static_cast<bool>(game::AdsSequence::instance); }},
            {"GlobalAudioPlayer::audioPlayer", [] { return static_cast<bool>(game::GlobalAudioPlayer::audioPlayer); }},
            {"Mirel_CameraShake enabled shakers", [] { return game::Mirel_CameraShake::enabledCount() > 0; }}};
}

// Two game worlds one after the other, each playing the game scene: when each ends, nothing of it is
// left in a class-wide event or instance reference, not even a listener one of its components left behind.
TEST(ClassWideTest, TwoWorldsOneAfterTheOtherLeaveNothingBehind) {
    const int token = 0;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("world " + std::to_string(round));
        {
            auto tw = std::make_unique<testing_support::TestWorld>(testing_support::TestWorld::Options::game());
            (*tw)->prefs().setInt(game::keys::kCurrentLevel, 1);
            (*tw)->loadSceneNow("MainScene");
            tw->step(2);
            // Without these checks the emptiness found later would prove nothing, since the
            // references and events might not have been filled at all.
            ASSERT_TRUE(game::GameManager::ins) << "the game scene runs its level controller";
            ASSERT_TRUE(game::LevelScreens::current()) << "and its menus";
            EXPECT_FALSE(game::LevelEvents::enemyKilled.empty()) << "the controller hears the kills";
            for (const EventCase& c : events()) c.leaveListener(&token);
        }
        // The block above has destroyed the world by now. A count other than zero would mean that
        // a world is still registered, so the checks below would come too early.
        EXPECT_EQ(game::ClassWideReset::liveWorlds(), 0u);
        for (const EventCase& c : events()) EXPECT_TRUE(c.empty()) << c.name;
        for (const InstanceCase& c : instances()) EXPECT_FALSE(c.set()) << c.name;
    }
}

}  // namespace
