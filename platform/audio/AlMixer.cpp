/*
 * Plays clips on a fixed set of voices through OpenAL, or only counts down their time when no
 * OpenAL context can be had. open() tries the sound device if allowed, then the loopback device,
 * then timers, and the kind it settles on decides which branch the other methods take. A clip goes
 * through prepare(), which uploads its samples, before start() can attach the buffer to a voice.
 * Several mixers can exist, so the methods make their own context current before using sources or
 * buffers. Clip buffers may outlive the mixer and check a weak pointer to it before touching
 * OpenAL.
 */
#include "platform/audio/AlMixer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/QuietStderr.h"

namespace engine::audio {

namespace {

// The context current on this thread; several worlds (tests) may each own a mixer.
thread_local ALCcontext* t_current = nullptr;

// Entry points of OpenAL Soft's loopback extension, looked up at run time because an OpenAL
// library need not offer them. load() succeeds only when all three are found.
struct Loopback {
    LPALCLOOPBACKOPENDEVICESOFT openDevice = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    bool load() {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        openDevice =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        return openDevice && isFormatSupported && renderSamples;
    }
};

// The OpenAL buffer of one clip, deleted with the clip while its mixer lives.
struct ClipBuffer {
    ALuint id = 0;
    // Expires when the mixer lets go of m_self; after that the context is going away and the
    // buffer must not be touched.
    std::weak_ptr<AlMixer*> mixer;
    const AlMixer* owner = nullptr;
    ALCcontext* context = nullptr;
    ~ClipBuffer() {
        if (mixer.expired() || id == 0) return;
        // The clip may be freed while another mixer's context is current, and the id has its
        // meaning only with its own.
        if (t_current != context) {
            alcMakeContextCurrent(context);
            t_current = context;
        }
        alDeleteBuffers(1, &id);
    }
};

}  // namespace

struct AlMixer::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    Loopback loopback;
};

std::unique_ptr<AlMixer> AlMixer::open(bool allowDevice, int voices, int loopbackRate, std::string& note) {
    std::unique_ptr<AlMixer> m(new AlMixer());
    m->m_impl = std::make_unique<Impl>();
    m->m_self = std::make_shared<AlMixer*>(m.get());
    Impl& impl = *m->m_impl;
    const ALCint sourceAttrs[] = {ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, 0, 0};

    if (allowDevice) {
        {
            // OpenAL Soft's own error lines go too (a user's ALSOFT_LOGLEVEL is kept).
            ::setenv("ALSOFT_LOGLEVEL", "0", 0);
            QuietStderr quiet;
            impl.device = alcOpenDevice(nullptr);
        }
        if (impl.device) {
            impl.context = alcCreateContext(impl.device, sourceAttrs);
            if (!impl.context) {
                alcCloseDevice(impl.device);
                // Clearing the device as well lets the loopback attempt below run.
                impl.device = nullptr;
            } else {
                m->m_kind = Kind::Device;
                ALCint rate = 0;
                alcGetIntegerv(impl.device, ALC_FREQUENCY, 1, &rate);
                m->m_rate = rate;
            }
        }
        if (!impl.device) note = "no sound device could be opened";
    }

    if (!impl.device && impl.loopback.load()) {
        impl.device = impl.loopback.openDevice(nullptr);
        // Stereo float is what render() hands out: two floats per frame. If the format is refused,
        // the context stays null and the device is closed again below.
        if (impl.device &&
            impl.loopback.isFormatSupported(impl.device, loopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                    ALC_STEREO_SOFT,
                                    ALC_FORMAT_TYPE_SOFT,
                                    ALC_FLOAT_SOFT,
                                    ALC_FREQUENCY,
                                    loopbackRate,
                                    ALC_HRTF_SOFT,
                                    ALC_FALSE,
                                    ALC_MONO_SOURCES,
                                    voices,
                                    ALC_STEREO_SOURCES,
                                    0,
                                    0};
            impl.context = alcCreateContext(impl.device, attrs);
        }
        if (impl.context) {
            m->m_kind = Kind::Loopback;
            m->m_rate = loopbackRate;
        } else if (impl.device) {
            alcCloseDevice(impl.device);
            impl.device = nullptr;
        }
    }

    if (!impl.context) {
        m->m_kind = Kind::Timers;
        m->m_rate = loopbackRate;
        note = note.empty() ? "OpenAL could not open a loopback device" : note + " and OpenAL has no loopback device";
        // These entries stay zero and only make voiceCount() right; the playing state lives in
        // m_timers.
        m->m_voices.resize(static_cast<std::size_t>(voices));
        m->m_timers.resize(static_cast<std::size_t>(voices));
        return m;
    }

    m->makeCurrent();
    // Distance and direction are computed by the audio service (spatial blend needs it), so OpenAL
    // only pans and mixes.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.f);
    for (int i = 0; i < voices; ++i) {
        ALuint source = 0;
        // Clears any older error so the check below concerns this source alone. At the first
        // failure the mixer keeps the voices it has, so voiceCount() can be lower than asked.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
        m->m_voices.push_back(source);
    }
    return m;
}

// Takes OpenAL down from the inside out: sources let go of their buffers, then the sources, the
// context and the device go. A timers mixer has no context and returns at once.
AlMixer::~AlMixer() {
    if (!m_impl || !m_impl->context) return;
    makeCurrent();
    for (ALuint s : m_voices) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
    if (!m_voices.empty()) alDeleteSources(static_cast<ALsizei>(m_voices.size()), m_voices.data());
    m_self.reset();  // clip buffers outliving the mixer go with the context
    alcMakeContextCurrent(nullptr);
    t_current = nullptr;
    alcDestroyContext(m_impl->context);
    alcCloseDevice(m_impl->device);
}

// Skips the switch when this context is already current. Timers have no context, so callers branch
// on the kind first.
void AlMixer::makeCurrent() const {
    if (t_current != m_impl->context) {
        alcMakeContextCurrent(m_impl->context);
        t_current = m_impl->context;
    }
}

bool AlMixer::prepare(AudioClip& clip) {
    if (m_kind == Kind::Timers) return true;
    // The address alone is not enough, since a new mixer may be allocated where a dead one was;
    // the weak pointer tells them apart.
    if (auto* b = static_cast<ClipBuffer*>(clip.playbackBuffer.get()); b && b->owner == this && !b->mixer.expired()) {
        return true;
    }
    if (clip.samples.empty()) return false;
    makeCurrent();
    auto buffer = std::make_shared<ClipBuffer>();
    alGetError();
    alGenBuffers(1, &buffer->id);
    const ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer->id, format, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
    // Catches a failure of either call above, as OpenAL keeps the first error until it is read.
    if (alGetError() != AL_NO_ERROR) {
        logf("Audio: clip '{}' could not be handed to OpenAL; it stays silent (re-save it as 16-bit PCM)", clip.name);
        alDeleteBuffers(1, &buffer->id);
        buffer->id = 0;
        return false;
    }
    buffer->mixer = m_self;
    buffer->owner = this;
    buffer->context = m_impl->context;
    // Replaces a buffer left by another mixer. Destroying that one may switch the current context,
    // so later calls must go through makeCurrent() again.
    clip.playbackBuffer = std::move(buffer);
    return true;
}

// With OpenAL, the clip needs a successful prepare() on this mixer first; if it has no buffer, the
// voice is left as it was.
void AlMixer::start(int voice, const AudioClip& clip, const VoiceParams& params) {
    const auto v = static_cast<std::size_t>(voice);
    if (m_kind == Kind::Timers) {
        TimerVoice& t = m_timers[v];
        t.state = State::Playing;
        t.length = clip.length();
        t.remaining = t.length;
        t.pitch = params.pitch;
        t.loop = params.loop;
        return;
    }
    auto* buffer = static_cast<const ClipBuffer*>(clip.playbackBuffer.get());
    if (!buffer) return;
    makeCurrent();
    const ALuint s = m_voices[v];
    // OpenAL refuses a new buffer on a source that is playing or paused.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer->id));
    // Set before playing so that the first samples already have the right gain and place.
    update(voice, params);
    alSourcePlay(s);
}

void AlMixer::update(int voice, const VoiceParams& params) {
    const auto v = static_cast<std::size_t>(voice);
    if (m_kind == Kind::Timers) {
        m_timers[v].pitch = params.pitch;
        m_timers[v].loop = params.loop;
        return;
    }
    makeCurrent();
    const ALuint s = m_voices[v];
    alSource3f(s, AL_POSITION, params.position.x, params.position.y, params.position.z);
    alSourcef(s, AL_GAIN, std::max(params.gain, 0.f));
    alSourcef(s, AL_PITCH, params.pitch);
    alSourcei(s, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

void AlMixer::stop(int voice) {
    const auto v = static_cast<std::size_t>(voice);
    if (m_kind == Kind::Timers) {
        m_timers[v].state = State::Idle;
        return;
    }
    makeCurrent();
    alSourceStop(m_voices[v]);
    // OpenAL will not delete a buffer that is still attached to a source.
    alSourcei(m_voices[v], AL_BUFFER, 0);
}

void AlMixer::pause(int voice) {
    const auto v = static_cast<std::size_t>(voice);
    if (m_kind == Kind::Timers) {
        if (m_timers[v].state == State::Playing) m_timers[v].state = State::Paused;
        return;
    }
    makeCurrent();
    alSourcePause(m_voices[v]);
}

void AlMixer::resume(int voice) {
    const auto v = static_cast<std::size_t>(voice);
    if (m_kind == Kind::Timers) {
        if (m_timers[v].state == State::Paused) m_timers[v].state = State::Playing;
        return;
    }
    makeCurrent();
    ALint st = 0;
    alGetSourcei(m_voices[v], AL_SOURCE_STATE, &st);
    // alSourcePlay on a stopped source would start it over, so a clip that has ended is left
    // alone.
    if (st == AL_PAUSED) alSourcePlay(m_voices[v]);
}

AlMixer::State AlMixer::state(int voice) const {
    const auto v = static_cast<std::size_t>(voice);
    if (m_kind == Kind::Timers) return m_timers[v].state;
    makeCurrent();
    ALint st = 0;
    alGetSourcei(m_voices[v], AL_SOURCE_STATE, &st);
    if (st == AL_PLAYING) return State::Playing;
    if (st == AL_PAUSED) return State::Paused;
    return State::Idle;
}

void AlMixer::render(int frames, float* out) {
    if (frames <= 0) return;
    if (m_kind == Kind::Device) return;
    if (m_kind == Kind::Timers) {
        if (out) std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(float));
        const double seconds = static_cast<double>(frames) / m_rate;
        for (TimerVoice& t : m_timers) {
            if (t.state != State::Playing) continue;
            // At rate 22050, 2205 frames are 0.1 seconds, which at pitch 2 uses up 0.2 seconds of
            // the clip.
            t.remaining -= seconds * t.pitch;
            if (t.remaining > 0.0) continue;
            // The overshoot carries into the next pass: -0.05 left of a 0.3 second clip becomes
            // 0.25. A loop of zero length ends instead, as adding zero would never finish.
            if (t.loop && t.length > 0.0) {
                while (t.remaining <= 0.0) t.remaining += t.length;
            } else {
                t.state = State::Idle;
            }
        }
        return;
    }
    makeCurrent();
    m_impl->loopback.renderSamples(m_impl->device, out, frames);
}

}  // namespace engine::audio
