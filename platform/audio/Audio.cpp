/*
 * Shares the mixer's voices among audio sources and keeps their sound in step with the scene.
 * startVoice() claims a free slot and starts the clip; a slot is in use as long as its owner is
 * set. The late update places the listener first, then frees finished voices and gives the rest
 * new parameters. onRender() moves a loopback or timer mixer forward by the frame's unscaled time.
 * Pausing has two layers, one for the whole service and one per voice, and a voice resumes only
 * when neither holds it.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AlMixer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine::audio {

namespace {

constexpr int kVoices = 96;
// The loopback mix is only heard by tests, so a modest rate keeps the per-frame cost low; the
// generated sounds are 22050 Hz too.
constexpr int kLoopbackRate = 22050;
constexpr int kRenderChunk = 4096;  // frames per render call
constexpr float kMaxPitch = 3.f;
// Lower bound for minDistance, so the attenuation does not divide by zero.
constexpr float kMinDistance = 0.001f;

}  // namespace

std::unique_ptr<Audio> Audio::create(World&, bool allowDevice) {
    std::string note;
    auto mixer = AlMixer::open(allowDevice, kVoices, kLoopbackRate, note);
    if (!note.empty()) log("Audio: " + note + "; sound plays on a silent device that keeps time");
    return std::unique_ptr<Audio>(new Audio(std::move(mixer)));
}

// Slots follow the voices the mixer really got, which may be fewer than kVoices. m_mix starts with
// room for one stereo chunk, 8192 floats.
Audio::Audio(std::unique_ptr<AlMixer> mixer) : m_mixer(std::move(mixer)) {
    m_voices.resize(static_cast<std::size_t>(m_mixer->voiceCount()));
    m_mix.resize(static_cast<std::size_t>(kRenderChunk) * 2);
    m_listeners.reserve(8);
}

Audio::~Audio() {
    // Sources outlive the service when the world shuts down; they must not reach back into it.
    for (Voice& v : m_voices) {
        // m_voice stands for a source's main sound, so a one-shot does not clear it.
        if (v.owner && !v.oneShot) v.owner->m_voice = -1;
    }
}

Audio* Audio::current() {
    World* w = World::current();
    return w ? w->service<Audio>() : nullptr;
}

Audio::Output Audio::output() const {
    switch (m_mixer->kind()) {
        case AlMixer::Kind::Device: return Output::Device;
        case AlMixer::Kind::Loopback: return Output::Loopback;
        case AlMixer::Kind::Timers: break;
    }
    return Output::Timers;
}

int Audio::mixRate() const { return m_mixer->rate(); }

void Audio::setPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        const Voice& v = m_voices[i];
        // A voice its owner paused stays paused when the service resumes.
        if (!v.owner || v.userPaused) continue;
        if (paused) {
            m_mixer->pause(static_cast<int>(i));
        } else {
            m_mixer->resume(static_cast<int>(i));
        }
    }
}

void Audio::setGroupVolume(std::string_view group, float volume) {
    // Checked before the clamp, which would let NaN through.
    if (!std::isfinite(volume)) {
        logf("Audio: volume of group '{}' is not a number; it stays at {}", group, groupVolume(group));
        return;
    }
    volume = std::clamp(volume, 0.f, 1.f);
    if (group.empty()) {
        m_masterVolume = volume;
        return;
    }
    auto it = m_groupVolumes.find(group);
    if (it == m_groupVolumes.end()) {
        m_groupVolumes.emplace(std::string(group), volume);
    } else {
        it->second = volume;
    }
}

float Audio::groupVolume(std::string_view group) const {
    if (group.empty()) return m_masterVolume;
    auto it = m_groupVolumes.find(group);
    return it == m_groupVolumes.end() ? 1.f : it->second;
}

int Audio::activeVoices() const {
    int n = 0;
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        if (m_voices[i].owner && m_mixer->state(static_cast<int>(i)) != AlMixer::State::Idle) ++n;
    }
    return n;
}

// ------------------------------------------------------------------ voices

int Audio::startVoice(AudioSource& owner, const std::shared_ptr<AudioClip>& clip, bool oneShot, float volumeScale) {
    // Takes the lowest free slot and returns its index, or -1 when none is free or the clip cannot
    // be prepared. A playing sound is not cut off to make room.
    int free = -1;
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        if (!m_voices[i].owner) {
            free = static_cast<int>(i);
            break;
        }
    }
    if (free < 0) {
        if (!m_voicesExhaustedLogged) {
            logf("Audio: all {} voices are busy; '{}' was not played (fewer overlapping or looping sounds fix this)",
                 m_voices.size(), clip->name);
            m_voicesExhaustedLogged = true;
        }
        return -1;
    }
    // Done before the slot is filled, so a failure leaves it free.
    if (!m_mixer->prepare(*clip)) return -1;
    Voice& v = m_voices[static_cast<std::size_t>(free)];
    v.owner = &owner;
    v.clip = clip;
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.userPaused = false;
    // paramsFor() reads the slot's owner and volume, so they must be set by now.
    m_mixer->start(free, *clip, paramsFor(free));
    // A sound started during a service pause holds its voice and waits for the resume.
    if (m_paused) m_mixer->pause(free);
    return free;
}

void Audio::stopVoices(AudioSource& owner, bool mainOnly) {
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        Voice& v = m_voices[i];
        if (v.owner != &owner || (mainOnly && v.oneShot)) continue;
        // The voice lets go of the buffer before the slot drops its clip, which may be the last
        // reference and delete that buffer.
        m_mixer->stop(static_cast<int>(i));
        v = Voice{};
    }
    owner.m_voice = -1;
}

void Audio::pauseVoices(AudioSource& owner, bool pause) {
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        Voice& v = m_voices[i];
        if (v.owner != &owner || v.userPaused == pause) continue;
        // Remembered even while the whole service is paused; setPaused(false) then resumes the
        // voices whose flag is clear.
        v.userPaused = pause;
        if (pause) {
            m_mixer->pause(static_cast<int>(i));
        } else if (!m_paused) {
            m_mixer->resume(static_cast<int>(i));
        }
    }
}

bool Audio::isSounding(const AudioSource& owner) const {
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        const Voice& v = m_voices[i];
        if (v.owner != &owner || v.userPaused) continue;
        const AlMixer::State s = m_mixer->state(static_cast<int>(i));
        // A voice held only by the service pause still counts as sounding; one its owner paused
        // does not.
        if (s == AlMixer::State::Playing || (s == AlMixer::State::Paused && m_paused)) return true;
    }
    return false;
}

void Audio::refreshVoice(int voice) { m_mixer->update(voice, paramsFor(voice)); }

VoiceParams Audio::paramsFor(int voice) const {
    const Voice& v = m_voices[static_cast<std::size_t>(voice)];
    const AudioSource& s = *v.owner;
    // Where the source lies as seen from the listener, turned into the listener's own axes.
    const Vec3 offset = m_listenerInverse * (s.transform().position() - m_listenerPosition);
    const float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    const float nearest = std::max(s.minDistance, kMinDistance);
    const float farthest = std::max(s.maxDistance, nearest);
    // Beyond maxDistance the volume stops falling rather than reaching zero.
    const float distance = std::clamp(glm::length(offset), nearest, farthest);
    // With distances limited to 2 and 50, a source 8 away gets 0.25; a blend of 0.5 below softens
    // that to 1 + (0.25 - 1) * 0.5 = 0.625.
    const float attenuation = nearest / distance;

    VoiceParams p;
    // Our +Z ahead becomes OpenAL's -Z ahead; scaling by the blend pulls a partly flat sound to the centre.
    p.position = Vec3(offset.x, offset.y, -offset.z) * blend;
    const float volume = s.mute ? 0.f : std::clamp(s.volume, 0.f, 1.f);
    p.gain =
        volume * v.volumeScale * groupVolume(s.outputMixerGroup) * m_masterVolume * (1.f + (attenuation - 1.f) * blend);
    p.pitch = std::clamp(s.pitch, 0.f, kMaxPitch);
    // A looping one-shot would hold its voice until it was stopped.
    p.loop = !v.oneShot && s.loop;
    return p;
}

void Audio::addListener(AudioListener& listener) {
    // Removing first keeps the list free of duplicates and makes a listener added again the
    // newest.
    removeListener(listener);
    m_listeners.push_back(&listener);
}

void Audio::removeListener(AudioListener& listener) { std::erase(m_listeners, &listener); }

// ------------------------------------------------------------------ frame

void Audio::updateListener(World& world) {
    const Transform* t = nullptr;
    // The tagged camera wins over listeners; among those, the one added last counts. With neither,
    // the listener sits unrotated at the origin.
    if (SceneObject* camera = world.findWithTag("MainCamera")) {
        t = &camera->transform();
    } else if (!m_listeners.empty()) {
        t = &m_listeners.back()->transform();
    }
    if (t) {
        m_listenerPosition = t->position();
        m_listenerInverse = glm::inverse(t->rotation());
    } else {
        m_listenerPosition = Vec3(0.f);
        m_listenerInverse = kIdentity;
    }
}

void Audio::reapFinished() {
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        Voice& v = m_voices[i];
        // A paused voice is not idle and keeps its slot.
        if (!v.owner || m_mixer->state(static_cast<int>(i)) != AlMixer::State::Idle) continue;
        m_mixer->stop(static_cast<int>(i));
        if (!v.oneShot) v.owner->m_voice = -1;
        v = Voice{};
    }
}

void Audio::onLateUpdate(World& world) {
    updateListener(world);
    reapFinished();
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        if (m_voices[i].owner) refreshVoice(static_cast<int>(i));
    }
}

void Audio::onRender(World& world) {
    m_mixLength = 0;
    if (m_mixer->kind() == AlMixer::Kind::Device || m_paused) return;
    // Whole frames are rendered and the fraction is carried over: at 22050 Hz a step of 1/60
    // second is 367.5 frames, so 367 and 368 alternate.
    m_pendingFrames += static_cast<double>(world.time().unscaledDeltaTime) * m_mixer->rate();
    const int frames = static_cast<int>(m_pendingFrames);
    if (frames <= 0) return;
    m_pendingFrames -= frames;
    if (m_capture && m_mix.size() < static_cast<std::size_t>(frames) * 2) {
        m_mix.resize(static_cast<std::size_t>(frames) * 2);
    }
    for (int done = 0; done < frames;) {
        const int n = std::min(kRenderChunk, frames - done);
        // While capturing, chunks are laid end to end; otherwise each one reuses the start of
        // m_mix, as only the passing of time matters.
        float* out = m_mix.data() + (m_capture ? static_cast<std::size_t>(done) * 2 : 0);
        m_mixer->render(n, out);
        done += n;
    }
    // Counts floats, two per frame.
    if (m_capture) m_mixLength = static_cast<std::size_t>(frames) * 2;
}

void Audio::addCensus(CensusFigures& out) const {
    out.push_back(
        {"audio voices", static_cast<std::size_t>(std::count_if(m_voices.begin(), m_voices.end(),
                                                                [](const Voice& v) { return v.owner != nullptr; }))});
    out.push_back({"audio listeners", m_listeners.size()});
}

}  // namespace engine::audio
