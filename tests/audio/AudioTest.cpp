/*
 * Checks the audio service by stepping a test world and measuring the stereo samples it mixes, so
 * no sound device is needed. The fixture mixes into a loopback output, makeSource() places tones
 * around a listener at the origin, and measure() steps the world and reduces the captured mix to
 * one level per channel. Loudness rules are checked as ratios of two such levels, which keeps them
 * independent of the absolute gain. After a change of gain or position a test first calls
 * measure(2) and drops the result, so that the change has settled. The decoding tests need no
 * world and feed hand-built bytes to AudioClip::decode().
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/register.h"
#include "platform/core/LoadError.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

using engine::Vec3;
using engine::audio::Audio;
using engine::audio::AudioClip;
using engine::audio::AudioListener;
using engine::audio::AudioSource;
using testing_support::TestWorld;

namespace {

// 441 Hz at 22050 Hz: exactly 50 samples per cycle.
std::shared_ptr<AudioClip> makeTone(float seconds, float amplitude = 0.25f) {
    // The sample rate equals the mix rate the fixture expects, so at pitch 1 no resampling blurs
    // the levels. The tone starts at phase zero, which lets two copies started together add up
    // sample by sample.
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->sampleRate = 22050;
    // The cast drops a fraction of a sample: 0.5 s gives 11025 samples.
    const auto n = static_cast<std::size_t>(seconds * 22050.f);
    clip->samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The default amplitude of 0.25 peaks near 8192 out of 32767, so two overlapping voices
        // reach about half of full scale and do not clip.
        clip->samples[i] =
            static_cast<std::int16_t>(std::lround(amplitude * 32767.f * std::sin(2.0 * M_PI * i / 50.0)));
    }
    return clip;
}

struct Levels {
    double left = 0, right = 0;
    // Root of the summed squares: scaling both channels by a factor scales the total by the same
    // factor, so a ratio of totals reads directly as a gain. It is zero only when both channels
    // are silent.
    double total() const { return std::sqrt(left * left + right * right); }
};

// A small assets folder holding one of the generated clips, so the tests do not depend on the game's scenes.
struct ClipAssets {
    // Copies the one clip that the scene-data test loads; the other tests build their tones in
    // memory.
    ClipAssets() : dir(TestWorld::makeTempDir("velstrand-audio-assets")) {
        std::filesystem::create_directories(dir / "audio");
        std::filesystem::copy_file(std::filesystem::path(VELSTRAND_ASSETS_DIR) / "audio" / "Kick.wav",
                                   dir / "audio" / "Kick.wav");
    }
    // The folder goes away with this object, so it has to outlive the world that loads from it.
    ~ClipAssets() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

class AudioTest : public ::testing::Test {
protected:
    AudioTest() : world(TestWorld::Options{.assetsDir = assets.dir}) {
        engine::audio::registerAudio();
        // The world takes over the service and the fixture keeps a plain pointer, valid only while
        // the world lives. Passing false asks for no sound device, which yields the loopback
        // output.
        audio = &world->addService(Audio::create(world.world(), false));
        // measure() reads lastMix(), so the mix has to be captured from the start.
        audio->setCaptureMix(true);
        // The listener sits at the origin looking along +Z.
        camera = world.make("Camera");
        camera->setTag("MainCamera");
    }

    AudioSource* makeSource(const std::shared_ptr<AudioClip>& clip, Vec3 position = Vec3(0.f), float blend = 0.f) {
        engine::SceneObject* o = world.make("Source");
        o->transform().setPosition(position);
        auto* s = o->addComponent<AudioSource>();
        // Tests decide themselves when a source starts; some check the silence before play().
        s->playOnAwake = false;
        s->clip = clip;
        s->spatialBlend = blend;
        return s;
    }

    // RMS per channel over `frames` frames of mixing.
    Levels measure(int frames = 6) {
        double l = 0, r = 0;
        std::size_t n = 0;
        for (int f = 0; f < frames; ++f) {
            world.step();
            std::span<const float> mix = audio->lastMix();
            // The mix is interleaved left, right. Testing i + 1 keeps each pair whole and lets an
            // empty mix add nothing.
            for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
                l += double(mix[i]) * mix[i];
                r += double(mix[i + 1]) * mix[i + 1];
            }
            // Counts frames, not samples: two samples make one frame, and each channel's mean is
            // taken over frames.
            n += mix.size() / 2;
        }
        // Without a single mixed frame the level is zero; dividing by n would give NaN.
        if (n == 0) return {};
        return {std::sqrt(l / n), std::sqrt(r / n)};
    }

    // Declared before world on purpose: members are built in this order and destroyed in reverse,
    // so the folder exists when the world's options take its path and is removed only after the
    // world is gone.
    ClipAssets assets;
    TestWorld world;
    Audio* audio = nullptr;
    engine::SceneObject* camera = nullptr;
};

TEST_F(AudioTest, HeadlessUsesTheLoopbackDeviceWithoutALogLine) {
    EXPECT_EQ(audio->output(), Audio::Output::Loopback);
    EXPECT_EQ(audio->mixRate(), 22050);
    EXPECT_FALSE(world.log().containsSubstring("Audio:"));
    EXPECT_EQ(Audio::current(), audio);
}

// Builds its own world instead of using the fixture, because it has to ask for a real device and
// the fixture never does.
TEST(AudioFallback, WantedDeviceMissingFallsBackToASilentDeviceThatKeepsTime) {
    engine::audio::registerAudio();
    ClipAssets assets;
    TestWorld world(TestWorld::Options{.assetsDir = assets.dir});
    auto created = Audio::create(world.world(), true);
    // The fallback can only be seen where no device opens, so a machine with sound skips the test.
    if (created->output() == Audio::Output::Device) GTEST_SKIP() << "this machine has a sound device";
    Audio& audio = world->addService(std::move(created));
    int lines = 0;
    // rfind with position 0 matches only at the start of a line, so this counts lines that begin
    // with the prefix and shows that the fallback is reported once, not repeatedly.
    for (const std::string& line : world.log().lines()) lines += line.rfind("Audio:", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(world.log().containsSubstring("sound plays on a silent device that keeps time"));

    auto* s = world.make("Source")->addComponent<AudioSource>();
    s->clip = makeTone(0.5f);
    s->play();
    // The clip lasts 0.5 s: at 0.45 s it still plays and at 0.55 s it has ended, so the silent
    // device moves playback along with the world's time.
    world.advance(0.45);
    EXPECT_TRUE(s->isPlaying());
    world.advance(0.1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio.activeVoices(), 0);
}

TEST_F(AudioTest, PlayingSourceIsHeardAndStoppedSourceIsSilent) {
    AudioSource* s = makeSource(makeTone(2.f));
    // Exact zero is a fair test here: with no voice the mix holds plain zeros, not small noise.
    EXPECT_EQ(measure(2).total(), 0.0) << "nothing plays yet";
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(measure().total(), 0.1);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(measure().total(), 0.0);
}

// Each step mixes as many frames as its game time is worth at 22050 Hz, and lastMix() holds two
// samples per frame.
TEST_F(AudioTest, MixFollowsTheGameClock) {
    makeSource(makeTone(2.f))->play();
    world.step(1, 0.1f);
    EXPECT_EQ(audio->lastMix().size(), 2u * 2205u);
    world.step(1, 0.05f);
    // 0.05 s is worth 1102.5 frames. The first such step mixes 1102 and keeps the half, the second
    // reaches 1103, so the sound does not drift from the game clock.
    EXPECT_EQ(audio->lastMix().size(), 2u * 1102u);
    world.step(1, 0.05f);
    EXPECT_EQ(audio->lastMix().size(), 2u * 1103u) << "fractions of a sample carry over";
}

struct DistanceCase {
    float minDistance;
    float maxDistance;
    float distance;
    float expectedGain;  // relative to the source at its minimum distance
};

// The expected gain is the minimum distance over the distance, with the distance first held
// between minimum and maximum. With minimum 2 at 8 m it is 2/8 = 0.25; with limits 1 and 4 at 8 m
// the distance counts as 4, again 0.25.
TEST_F(AudioTest, PositionalSoundFallsOffBeyondItsMinimumDistance) {
    const DistanceCase cases[] = {
        {2.f, 500.f, 1.f, 1.f},  // inside the minimum distance: full volume
        {2.f, 500.f, 2.f, 1.f},   {2.f, 500.f, 4.f, 0.5f},
        {2.f, 500.f, 8.f, 0.25f}, {1.f, 4.f, 8.f, 0.25f},  // no quieter than at the maximum distance
        {10.f, 500.f, 8.f, 1.f},
    };
    AudioSource* s = makeSource(makeTone(5.f), Vec3(0.f, 0.f, 1.f), 1.f);
    // One source serves all the rows, so it loops to keep the tone from running out part way
    // through the table.
    s->loop = true;
    s->play();
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.minDistance << " max " << c.maxDistance << " at " << c.distance);
        s->minDistance = c.minDistance;
        s->maxDistance = c.maxDistance;
        // The reference is taken anew for each row at that row's minimum distance, where the gain
        // is full. The source stays on the listener's axis, so panning does not change between the
        // two measurements.
        s->transform().setPosition(Vec3(0.f, 0.f, c.minDistance));
        measure(2);  // let gain changes settle
        const double reference = measure().total();
        s->transform().setPosition(Vec3(0.f, 0.f, c.distance));
        measure(2);
        const double level = measure().total();
        // Guards the division: a silent reference would make the ratio meaningless.
        ASSERT_GT(reference, 0.01);
        EXPECT_NEAR(level / reference, c.expectedGain, 0.02);
    }
}

TEST_F(AudioTest, FlatSoundIgnoresDistanceAndBlendSitsBetween) {
    AudioSource* s = makeSource(makeTone(5.f), Vec3(0.f, 0.f, 1.f), 0.f);
    s->play();
    measure(2);
    const double near = measure().total();
    s->transform().setPosition(Vec3(0.f, 0.f, 40.f));
    measure(2);
    EXPECT_NEAR(measure().total() / near, 1.0, 0.02);
    // The blend mixes the flat gain 1 with the positional gain at 40 m, 1/40, giving 0.5 * 1.025 =
    // 0.5125.
    s->spatialBlend = 0.5f;  // halfway between 1 and 1/40
    measure(2);
    EXPECT_NEAR(measure().total() / near, 0.5 * (1.0 + 1.0 / 40.0), 0.03);
}

TEST_F(AudioTest, SoundsArePannedFromTheListenersPointOfView) {
    AudioSource* s = makeSource(makeTone(5.f), Vec3(5.f, 0.f, 0.f), 1.f);
    // At 5 m the source is inside this minimum distance, so it plays at full gain and only the
    // panning separates the channels.
    s->minDistance = 10.f;
    s->play();
    measure(2);
    Levels l = measure();
    EXPECT_GT(l.right, 2.0 * l.left) << "+X is to the right of a listener looking along +Z";
    camera->transform().setRotation(engine::euler(0.f, 180.f, 0.f));
    measure(2);
    l = measure();
    EXPECT_GT(l.left, 2.0 * l.right) << "turned around, the same source is on the left";
}

TEST_F(AudioTest, AudioListenerStandsInWhenNoCameraIsTagged) {
    // A tagged camera would be taken as the listener first, so the tag has to go before the
    // AudioListener counts.
    camera->setTag("Untagged");
    engine::SceneObject* ears = world.make("Ears");
    ears->addComponent<AudioListener>();
    ears->transform().setPosition(Vec3(0.f, 0.f, 100.f));
    AudioSource* s = makeSource(makeTone(5.f), Vec3(0.f, 0.f, 101.f), 1.f);
    s->play();
    measure(2);
    const double nearEars = measure().total();
    // The distance goes from 1 m to 4 m, so the gain drops to 1/4. Only the ears move, so a mix
    // still heard from the camera at the origin would leave the ratio at 1.
    ears->transform().setPosition(Vec3(0.f, 0.f, 97.f));  // 4 m away, minimum distance 1
    measure(2);
    EXPECT_NEAR(measure().total() / nearEars, 0.25, 0.02);
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheMainClip) {
    auto tone = makeTone(0.5f);
    AudioSource* s = makeSource(tone);
    s->playOneShot(tone);
    const double single = measure(3).total();
    // stop() ends one-shots too. The extra step lets the old sound leave the mix before the next
    // measurement.
    s->stop();
    measure(1);
    // Both start before the next step and so run in phase: amplitudes add and the level doubles.
    // Started a few samples apart they would partly cancel.
    s->playOneShot(tone);
    s->playOneShot(tone);
    EXPECT_EQ(audio->activeVoices(), 2);
    EXPECT_NEAR(measure(3).total() / single, 2.0, 0.05) << "two in-phase one-shots add up";

    s->stop();
    // Replacing the clip does not affect one-shots, which play the clip handed to playOneShot().
    s->clip = makeTone(3.f);
    s->play();
    s->playOneShot(tone, 0.5f);
    EXPECT_EQ(audio->activeVoices(), 2);
    // 0.7 s is past the 0.5 s one-shot but well inside the 3 s main clip.
    world.advance(0.7);
    EXPECT_EQ(audio->activeVoices(), 1) << "the one-shot ended, the main clip goes on";
    EXPECT_TRUE(s->isPlaying());
}

struct EndCase {
    float clipSeconds;
    float pitch;
    bool loop;
    double stillPlayingAt;
    double stoppedAt;  // < 0: never stops
};

// A clip lasts its length divided by the pitch: 0.5 s at pitch 2 ends after 0.25 s, between the
// checks at 0.2 and 0.3. The looping row is still playing after 2 s, four times its length.
TEST_F(AudioTest, SourceStopsWhenItsClipWouldHaveEnded) {
    const EndCase cases[] = {
        {0.5f, 1.f, false, 0.45, 0.55},
        {1.2f, 1.f, false, 1.15, 1.25},
        {0.5f, 2.f, false, 0.2, 0.3},
        {0.5f, 1.f, true, 2.0, -1.0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipSeconds << " s at pitch " << c.pitch << (c.loop ? " looping" : ""));
        AudioSource* s = makeSource(makeTone(c.clipSeconds));
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->play();
        world.advance(c.stillPlayingAt);
        EXPECT_TRUE(s->isPlaying());
        if (c.stoppedAt > 0) {
            // The world has already advanced to the first check, so only the difference is added.
            world.advance(c.stoppedAt - c.stillPlayingAt);
            EXPECT_FALSE(s->isPlaying());
            EXPECT_EQ(audio->activeVoices(), 0);
        }
        // The rows share one world and activeVoices() counts all its voices, so a looping source
        // left running would spoil the zero expected by a later row.
        s->stop();
    }
}

TEST_F(AudioTest, PausingHoldsTimeAndSilence) {
    AudioSource* s = makeSource(makeTone(0.5f));
    s->play();
    world.advance(0.3);
    audio->setPaused(true);
    EXPECT_EQ(measure(60).total(), 0.0);
    EXPECT_TRUE(s->isPlaying()) << "a paused game keeps its sounds where they were";
    audio->setPaused(false);
    // Time spent paused does not count: 0.3 + 0.15 = 0.45 s of the 0.5 s clip has played, and the
    // next 0.1 s passes its end.
    world.advance(0.15);
    EXPECT_TRUE(s->isPlaying());
    world.advance(0.1);
    EXPECT_FALSE(s->isPlaying());

    s->play();
    // Pausing one source differs from pausing the whole service: here isPlaying() turns false,
    // while above it stayed true.
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(measure(40).total(), 0.0);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(measure(3).total(), 0.05);
}

TEST_F(AudioTest, GroupAndSourceVolumesScaleTheMix) {
    AudioSource* s = makeSource(makeTone(5.f));
    s->outputMixerGroup = "Music";
    s->play();
    measure(2);
    const double full = measure().total();
    audio->setGroupVolume("Music", 0.5f);
    measure(2);
    EXPECT_NEAR(measure().total() / full, 0.5, 0.02);
    audio->setGroupVolume("SFX", 0.1f);  // another group leaves it alone
    s->volume = 0.5f;
    // Group and source volume multiply: 0.5 * 0.5 = 0.25 of the full level.
    measure(2);
    EXPECT_NEAR(measure().total() / full, 0.25, 0.02);
    s->mute = true;
    measure(2);
    EXPECT_EQ(measure().total(), 0.0);
    // A group that was never given a volume reads as 1, so unknown names leave a sound unchanged.
    EXPECT_FLOAT_EQ(audio->groupVolume("Unset"), 1.f);
}

TEST_F(AudioTest, DeactivatingTheObjectSilencesItsSource) {
    AudioSource* s = makeSource(makeTone(5.f));
    s->play();
    measure(2);
    s->object().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(measure().total(), 0.0);
    EXPECT_EQ(audio->activeVoices(), 0);
}

TEST_F(AudioTest, PlayOnAwakeFromSceneDataWithAGeneratedClip) {
    // The data leaves playOnAwake out, so this relies on its default, and the source must be
    // playing as soon as the load returns, before any step.
    world.loadJson(R"({"objects": [ {"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": {"asset": "audio/Kick"}, "volume": 0.8, "spatialBlend": 1,
         "minDistance": 4, "outputMixerGroup": "SFX"} ]} ]})");
    auto* s = world->find("Speaker")->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name, "Kick");
    EXPECT_EQ(s->outputMixerGroup, "SFX");
    EXPECT_TRUE(s->isPlaying());
    world.advance(s->clip->length() + 0.05);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, MissingClipFailsTheLoadNamingTheFiles) {
    try {
        world->assets().load<AudioClip>("audio/NoSuchSound");
        FAIL() << "expected a load error";
    } catch (const engine::LoadError& e) {
        // The asset path carries no extension, so the message has to name both files that would
        // have satisfied it.
        EXPECT_NE(std::string(e.what()).find("NoSuchSound.wav or .ogg"), std::string::npos) << e.what();
    }
}

TEST_F(AudioTest, DisabledSourceRefusesToPlayWithALogLine) {
    AudioSource* s = makeSource(makeTone(1.f));
    s->setEnabled(false);
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(world.log().containsSubstring("cannot play while disabled"));
}

// ---------------------------------------------------------------- decoding

std::vector<std::uint8_t> wavBytes(int format, int bits, int channels, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    // Numbers are copied in the host's byte order, which matches the little-endian WAV layout only
    // on a little-endian machine.
    auto put = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    auto u32 = [&](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&](std::uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk header make 36, plus the data.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    put("WAVE", 4);
    put("fmt ", 4);
    u32(16);
    u16(static_cast<std::uint16_t>(format));
    u16(static_cast<std::uint16_t>(channels));
    u32(8000);
    u32(static_cast<std::uint32_t>(8000 * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    put("data", 4);
    u32(static_cast<std::uint32_t>(data.size()));
    put(data.data(), data.size());
    return out;
}

// 8-bit WAV is unsigned around 128, so 128 becomes 0 and 0 becomes -32768. 24-bit keeps the upper
// two of its little-endian bytes, 0x4000aa to 0x4000. Floats scale by 32767 and round: 0.5 gives
// 16383.5, hence 16384, and -1 gives -32767.
TEST(AudioClipDecode, WavEncodingsBecome16BitSamples) {
    const float half = 0.5f, minusOne = -1.f;
    std::vector<std::uint8_t> floats(8);
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &minusOne, 4);
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        int channels;
        std::vector<std::int16_t> samples;
    } cases[] = {
        {"8-bit", wavBytes(1, 8, 1, {128, 255, 0}), 1, {0, 127 << 8, -32768}},
        {"16-bit stereo", wavBytes(1, 16, 2, {0x34, 0x12, 0xff, 0xff}), 2, {0x1234, -1}},
        {"24-bit", wavBytes(1, 24, 1, {0xaa, 0x00, 0x40}), 1, {0x4000}},
        {"float", wavBytes(3, 32, 1, floats), 1, {16384, -32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto clip = AudioClip::decode(c.bytes, c.label);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->sampleRate, 8000);
        EXPECT_EQ(clip->samples, c.samples);
    }
    auto stereo = AudioClip::decode(cases[1].bytes, "stereo");
    // Two samples over two channels make one frame; length counts frames, not samples.
    EXPECT_EQ(stereo->frames(), 1u);
    EXPECT_FLOAT_EQ(stereo->length(), 1.f / 8000.f);
}

// Each row has to fail for its own reason. Twelve bytes are exactly one 16-bit frame of six
// channels, so only the channel count is at fault, and the OggS mark gets the last row past format
// detection and into the Ogg decoder.
TEST(AudioClipDecode, BadDataIsRefusedWithTheReason) {
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV or Ogg Vorbis file"},
        {"adpcm", wavBytes(2, 4, 1, {1, 2}), "unsupported WAV encoding"},
        {"six channels", wavBytes(1, 16, 6, std::vector<std::uint8_t>(12)), "6 channels"},
        {"broken ogg", {'O', 'g', 'g', 'S', 0, 0, 0, 0}, "could not be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            AudioClip::decode(c.bytes, c.label);
            ADD_FAILURE() << "expected a load error";
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// A data chunk that claims more than the file holds is a file cut short: refused, not played as
// whatever part of it arrived.
TEST(AudioClipDecode, AFileCutShortIsRefused) {
    const auto whole = wavBytes(1, 16, 1, std::vector<std::uint8_t>(600, 7));
    // The whole file is 44 header bytes plus 600 of data. Keeping 642 loses just the last sample
    // and keeping 214 loses most of them; both leave the header intact, so the declared size can
    // still be read.
    for (const std::size_t keep : {whole.size() - 2, whole.size() / 3}) {
        auto cut = whole;
        cut.resize(keep);
        try {
            AudioClip::decode(cut, "cut");
            ADD_FAILURE() << "a file cut to " << keep << " of " << whole.size() << " bytes was taken";
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("cut: the WAV data chunk declares 600 bytes"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
