// The per-scene set-up: settings, the audio player made only when the scene has none, the music.

#include <gtest/gtest.h>

#include "game/effects/AudioPlayer.h"
#include "game/effects/GameSettings.h"
#include "game/progression/LevelInit.h"
#include "platform/core/SceneObject.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// Builds small scenes from JSON around one LevelInit and checks what it does when the scene loads:
// it applies GameSettings to the clock, makes an AudioPlayer when the scene has none, and starts
// the music about a second later. levelInit() supplies the same object to both tests, so an
// already present audio player is what sets their scenes apart.
nlohmann::json levelInit(bool createAudioPlayer) {
    return {{"name", "LevelInit"},
            {"components", {{{"type", "LevelInit"}, {"createAudioPlayer", createAudioPlayer}, {"playMusic", true}}}}};
}

TEST(LevelInitTest, MakesAnAudioPlayerAndStartsTheMusicASecondLater) {
    TestWorld t{TestWorld::Options::game()};
    // Set before the load, so defaults that happened to match the settings could not pass for
    // applied ones.
    t->time().timeScale = 0.5f;
    t->time().targetFrameRate = 30;
    t.loadJson(nlohmann::json{{"objects", {levelInit(true)}}});
    const auto settings = t->assets().resource<game::GameSettings>("GameSettings");
    ASSERT_TRUE(settings);
    EXPECT_FLOAT_EQ(t->time().timeScale, settings->timeScale);
    EXPECT_EQ(t->time().targetFrameRate, settings->framerate);
    auto* init = t->find("LevelInit")->getComponent<game::LevelInit>();
    ASSERT_TRUE(init->audioplayer);
    EXPECT_NE(init->audioplayer->getComponent<game::AudioPlayer>(), nullptr);
    t.advance(0.9);
    EXPECT_EQ(t->find("Music"), nullptr);
    t.advance(0.2);
    EXPECT_NE(t->find("Music"), nullptr);
}

TEST(LevelInitTest, ASceneWithAnAudioPlayerGetsNoSecondOneAndNoMusic) {
    TestWorld t{TestWorld::Options::game()};
    t.loadJson(
        nlohmann::json{{"objects", {{{"instance", "resources/AudioPlayer"}, {"name", "Player"}}, levelInit(true)}}});
    auto* init = t->find("LevelInit")->getComponent<game::LevelInit>();
    EXPECT_FALSE(init->audioplayer);
    // 1.5 s is past the one-second delay, so the music is truly absent and not just late.
    t.advance(1.5);
    EXPECT_EQ(t->find("Music"), nullptr);
}

}  // namespace
