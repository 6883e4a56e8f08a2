/*
 * Passes a source's calls on to the Audio service of its world, which owns the voices; the source
 * itself keeps just the index of its main voice. The service is looked up anew on each call, and
 * without one the calls have no effect. Enabling may start the clip, while disabling and removal
 * both go through stop.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine::audio {

namespace {

// The flag is shared by all sources, so the missing service is reported once per run. Calls that
// start a sound pass warn as true; stopping, pausing and asking pass false and stay quiet.
Audio* serviceFor(const AudioSource& source, bool warn) {
    Audio* audio = source.world().service<Audio>();
    static bool warned = false;
    if (!audio && warn && !warned) {
        warned = true;
        log("AudioSource: the world has no audio service, so nothing is heard; add engine::audio::Audio::create(...)");
    }
    return audio;
}

}  // namespace

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("outputMixerGroup", &AudioSource::outputMixerGroup)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("pause", &AudioSource::pause)
        .method("unPause", &AudioSource::unPause)
        .method("playOneShot", &AudioSource::playOneShotDefault);
}

void AudioSource::play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        logf("AudioSource on '{}': cannot play while disabled or inactive; enable it first", object().name());
        return;
    }
    Audio* audio = serviceFor(*this, true);
    if (!audio) return;
    // Passing true limits this to the main clip, so one-shots already started sound on while the
    // clip restarts.
    audio->stopVoices(*this, true);
    m_voice = audio->startVoice(*this, clip, false, 1.f);
}

void AudioSource::stop() {
    if (Audio* audio = serviceFor(*this, false)) audio->stopVoices(*this, false);
}

void AudioSource::pause() {
    if (Audio* audio = serviceFor(*this, false)) audio->pauseVoices(*this, true);
}

void AudioSource::unPause() {
    if (Audio* audio = serviceFor(*this, false)) audio->pauseVoices(*this, false);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        logf("AudioSource on '{}': playOneShot was given no clip; set the clip in the data", object().name());
        return;
    }
    if (!isActiveAndEnabled()) {
        logf("AudioSource on '{}': cannot play while disabled or inactive; enable it first", object().name());
        return;
    }
    // The voice index is not kept, so a one-shot cannot be stopped singly; stop and pause reach it
    // through its owner.
    if (Audio* audio = serviceFor(*this, true)) audio->startVoice(*this, oneShot, true, volumeScale);
}

bool AudioSource::isPlaying() const {
    const Audio* audio = serviceFor(*this, false);
    return audio && audio->isSounding(*this);
}

void AudioSource::onEnable() {
    // Runs at every enabling, so a source switched off and on again plays its clip from the start.
    // The clip test keeps a source without one from asking for anything.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onRemove() { stop(); }

AudioSource::~AudioSource() = default;

}  // namespace engine::audio
