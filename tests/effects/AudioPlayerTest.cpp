// Sounds played by name: flat effects, positional effects with their interval and lifetime, music on
// the "Music" object, and the small components that play through the global player.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/effects/AudioPlayer.h"
#include "game/effects/GameSettings.h"
#include "game/effects/GlobalAudioPlayer.h"
#include "game/effects/HitSounds.h"
#include "game/effects/PlaySFXOnStart.h"
#include "game/effects/TimeToLive.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace {

using game::AudioItem;
using game::AudioPlayer;

// Drives sounds by name through one AudioPlayer and reads the outcome from voice counts, source
// volumes, child objects and the log. The fixture puts a flat AudioSource and the player on the
// same object, and the player is expected to pick that source up. Tests that play something first
// fill AudioList with entries built by item, whose clips come from clipOf. Game time is either set
// by hand or run forward by step and advance, depending on whether sounds should be able to expire
// in between.
std::shared_ptr<engine::audio::AudioClip> clipOf(float seconds) {
    auto c = std::make_shared<engine::audio::AudioClip>();
    c->name = "tone";
    c->sampleRate = 22050;
    // The clip's length follows from sample count and rate: 1.2 seconds gives 26460 samples at
    // 22050 per second. The lifetime test depends on this length.
    c->samples.assign(static_cast<std::size_t>(seconds * 22050.f), 3000);
    return c;
}

AudioItem item(std::string name, float volume = 1.f, float interval = 0.f, bool loop = false, float seconds = 1.2f) {
    AudioItem i;
    i.name = std::move(name);
    i.volume = volume;
    i.MinTimeBetweenCall = interval;
    i.loop = loop;
    i.clip = {clipOf(seconds)};
    return i;
}

class AudioPlayerTest : public ::testing::Test {
protected:
    AudioPlayerTest() : tw(testing_support::TestWorld::Options::game()) {
        audio = tw->service<engine::audio::Audio>();
        engine::SceneObject* o = tw.make("AudioPlayer");
        source = o->addComponent<engine::audio::AudioSource>();
        source->playOnAwake = false;
        // Positional sounds are later expected to carry this same group name.
        source->outputMixerGroup = "SFX";
        player = o->addComponent<AudioPlayer>();
    }
    /// Objects named `name` under `parent`.
    int soundsUnder(engine::SceneObject& parent, const std::string& name) {
        int n = 0;
        // Looks at direct children only, and leaves out objects already marked as removed that are
        // still listed under the parent.
        for (engine::Transform* c : parent.transform().children())
            n += c->object().name() == name && !c->object().isRemoved();
        return n;
    }

    testing_support::TestWorld tw;
    engine::audio::Audio* audio = nullptr;
    engine::audio::AudioSource* source = nullptr;
    AudioPlayer* player = nullptr;
};

TEST_F(AudioPlayerTest, CreationRegistersAndReadsTheSettings) {
    EXPECT_EQ(game::GlobalAudioPlayer::audioPlayer.get(), player);
    EXPECT_EQ(player->source.get(), source);
    ASSERT_TRUE(player->settings);
    EXPECT_EQ(player->settings, tw->assets().resource<game::GameSettings>("GameSettings")) << "one shared asset";
    // Later expectations build on these two values: music volumes are multiplied by 0.7 and effect
    // volumes by 0.9.
    EXPECT_FLOAT_EQ(player->musicVolume, 0.7f);
    EXPECT_FLOAT_EQ(player->sfxVolume, 0.9f);
}

TEST_F(AudioPlayerTest, EveryEntryOfTheNamePlaysOnTheFlatSource) {
    // Kick is listed twice with Punch in between, so one call must start two voices. The source is
    // left with the later entry's volume, 0.8 * 0.9 = 0.72.
    player->AudioList = {item("Kick", 0.5f), item("Punch"), item("Kick", 0.8f)};
    tw.step(1);
    const int before = audio->activeVoices();
    player->playSFX("Kick");
    EXPECT_EQ(audio->activeVoices(), before + 2);
    // The last entry's volume until the next frame, then the settings' effects volume again.
    EXPECT_FLOAT_EQ(source->volume, 0.8f * 0.9f);
    tw.step(1);
    EXPECT_FLOAT_EQ(source->volume, 0.9f);
    player->playSFX("Nope");
    EXPECT_TRUE(tw.log().contains("no sfx found with name: Nope"));
}

TEST_F(AudioPlayerTest, PositionalPlaysKeepTheirInterval) {
    player->AudioList = {item("Shot", 1.f, 0.5f)};
    engine::SceneObject* parent = tw.make("Gun");
    struct Case {
        double at;
        int sounds;  // Shot objects under the parent afterwards
    };
    // With an interval of 0.5, the call at 10.3 is too early and the one at 10.5 plays, so the
    // limit itself counts as elapsed. The interval runs from the last sound played, not the last
    // attempt: otherwise the refused call at 10.3 would also block 10.5. The call at 10.99 is 0.49
    // after the second sound and is refused.
    const Case cases[] = {{10.0, 1}, {10.3, 1}, {10.5, 2}, {10.99, 2}, {11.0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // The clock is set directly and no frame runs, so earlier sounds stay under the parent and
        // the expected counts add up.
        tw->time().time = c.at;
        player->playSFXAtPosition("Shot", {1, 2, 3}, &parent->transform());
        EXPECT_EQ(soundsUnder(*parent, "Shot"), c.sounds);
    }
    engine::SceneObject* shot = &parent->transform().child(0)->object();
    auto* s = shot->getComponent<engine::audio::AudioSource>();
    EXPECT_FLOAT_EQ(s->spatialBlend, 1.f);
    EXPECT_FLOAT_EQ(s->minDistance, 4.f);
    // The entry's volume of 1 times the effects volume of 0.9.
    EXPECT_FLOAT_EQ(s->volume, 0.9f);
    EXPECT_EQ(s->outputMixerGroup, "SFX");
    EXPECT_NEAR(glm::distance(shot->transform().position(), engine::Vec3(1, 2, 3)), 0.f, 1e-5f);
}

TEST_F(AudioPlayerTest, AnEntryWithinItsIntervalEndsTheWholeCall) {
    // The order matters: the limited entry stands first. At 5.5 it is only 0.5 into its interval
    // of 1, and the call ends there before the unlimited entry is reached.
    player->AudioList = {item("Boom", 1.f, 1.f), item("Boom")};
    engine::SceneObject* parent = tw.make("Here");
    tw->time().time = 5.0;
    player->playSFXAtPosition("Boom", {0, 0, 0}, &parent->transform());
    EXPECT_EQ(soundsUnder(*parent, "Boom"), 2);
    tw->time().time = 5.5;
    player->playSFXAtPosition("Boom", {0, 0, 0}, &parent->transform());
    EXPECT_EQ(soundsUnder(*parent, "Boom"), 2) << "the free second entry does not play either";
    // A sound held back by its interval was still found by name, so it must not be reported as
    // unknown.
    EXPECT_FALSE(tw.log().containsSubstring("no sfx found"));
}

TEST_F(AudioPlayerTest, PositionalSoundIsRemovedAfterItsClipUnlessItLoops) {
    player->AudioList = {item("Blip", 1.f, 0.f, false, 1.2f), item("Hum", 1.f, 0.f, true, 0.5f)};
    engine::SceneObject* parent = tw.make("Source");
    player->playSFXAtPosition("Blip", {0, 0, 0}, &parent->transform());
    player->playSFXAtPosition("Hum", {0, 0, 0}, &parent->transform());
    tw.advance(1.1);
    EXPECT_EQ(soundsUnder(*parent, "Blip"), 1);
    // Together with the 1.1 seconds above this reaches the clip's 1.2 seconds; the two extra
    // frames leave time for the removal to take effect.
    tw.advance(0.1 + 2 * testing_support::TestWorld::kFrame);
    EXPECT_EQ(soundsUnder(*parent, "Blip"), 0);
    EXPECT_EQ(tw->find("Blip"), nullptr);
    // By now more than four seconds have passed, over eight times the looping clip's 0.5 seconds.
    tw.advance(3.0);
    EXPECT_EQ(soundsUnder(*parent, "Hum"), 1) << "a looping sound stays with its parent";
}

TEST_F(AudioPlayerTest, WithoutAParentTheSoundSitsUnderThePlayersRoot) {
    player->AudioList = {item("Blip")};
    player->playSFXAtPosition("Blip", {4, 0, 0});
    // The player's object was made without a parent, so it is its own root and the sound is looked
    // for directly under it.
    EXPECT_EQ(soundsUnder(player->object(), "Blip"), 1);
}

TEST_F(AudioPlayerTest, MusicPlaysOnANewTopLevelMusicObject) {
    player->AudioList = {item("Music", 0.5f, 0.f, false, 2.f), item("Kick")};
    player->playMusic("Music");
    engine::SceneObject* music = tw->find("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->transform().parent(), nullptr);
    EXPECT_EQ(player->music.get(), music);
    auto* s = music->getComponent<engine::audio::AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    // The entry was built with loop = false, yet music is expected to loop regardless of that
    // flag.
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->volume, 0.5f * 0.7f);

    // Emptied so that the check for an empty log below covers the second call alone.
    tw.log().clear();
    player->playMusic("NoSuchSong");
    EXPECT_NE(player->music.get(), music) << "a second call makes a second object";
    ASSERT_TRUE(player->music);
    auto* silent = player->music->getComponent<engine::audio::AudioSource>();
    // The object is called "Music" whatever song was asked for, even when no entry matches.
    EXPECT_EQ(player->music->name(), "Music");
    EXPECT_FALSE(silent->isPlaying());
    EXPECT_TRUE(tw.log().lines().empty()) << "an unknown music name logs nothing";
}

TEST_F(AudioPlayerTest, HitSoundsAndPlayOnStartGoThroughTheGlobalPlayer) {
    player->AudioList = {item("RightPunch"), item("Kick"), item("Spark")};
    tw.step(1);
    auto* hits = tw.makeWith<game::HitSounds>("Robot");
    const int before = audio->activeVoices();
    hits->RightPunch();
    hits->Kick();
    EXPECT_EQ(audio->activeVoices(), before + 2);
    hits->LeftPunch();
    EXPECT_TRUE(tw.log().contains("no sfx found with name: LeftPunch"));

    engine::SceneObject* spark = tw.make("SparkEffect");
    spark->transform().setPosition({7, 1, 0});
    // The name is set after the component is added but before the next step, which is when the
    // sound is expected to start.
    spark->addComponent<game::PlaySFXOnStart>()->sfx = "Spark";
    tw.step(1);
    EXPECT_EQ(soundsUnder(*spark, "Spark"), 1);
    engine::SceneObject* quiet = tw.make("Quiet");
    quiet->addComponent<game::PlaySFXOnStart>();
    tw.step(1);
    EXPECT_EQ(quiet->transform().childCount(), 0) << "an empty name plays nothing";
    // The LeftPunch message logged earlier begins with this very text, so the check relies on
    // contains comparing whole lines and not parts of them.
    EXPECT_FALSE(tw.log().contains("no sfx found with name: "));
}

TEST_F(AudioPlayerTest, TimeToLiveRemovesItsObject) {
    engine::SceneObject* o = tw.make("Debris");
    // The two advances bracket the lifetime: the object is still there at 0.4 seconds and gone by
    // 0.6.
    o->addComponent<game::TimeToLive>()->LifeTime = 0.5f;
    tw.advance(0.4);
    EXPECT_NE(tw->find("Debris"), nullptr);
    tw.advance(0.2);
    EXPECT_EQ(tw->find("Debris"), nullptr);
}

}  // namespace
