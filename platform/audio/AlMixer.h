#pragma once

// Private to platform/audio: the OpenAL side of the audio service.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"

namespace engine::audio {

class AudioClip;

/// How one voice sounds this frame.
struct VoiceParams {
    Vec3 position{0.f};  ///< relative to the listener in OpenAL's axes; the zero vector plays centred
    float gain = 1.f;
    float pitch = 1.f;
    bool loop = false;
};

/// A fixed pool of OpenAL voices on one of three outputs: a sound device; OpenAL Soft's loopback
/// device, mixed only when `render` is called (by the game clock), so sources keep time and mix as on
/// a speaker; or, when OpenAL cannot open even a loopback device, timers that only keep time.
/// Positions are in OpenAL's listener space (right-handed, -Z ahead): the caller converts.
class AlMixer {
public:
    enum class Kind { Device, Loopback, Timers };
    enum class State { Idle, Playing, Paused };

    /// Opens the device (when `allowDevice`), else or on failure the loopback device at `loopbackRate`,
    /// else timers. `note` receives a one-line description of any fallback taken; empty when none.
    static std::unique_ptr<AlMixer> open(bool allowDevice, int voices, int loopbackRate, std::string& note);
    ~AlMixer();
    AlMixer(const AlMixer&) = delete;
    AlMixer& operator=(const AlMixer&) = delete;

    Kind kind() const { return m_kind; }
    int rate() const { return m_rate; }
    int voiceCount() const { return static_cast<int>(m_voices.size()); }

    /// Gives the clip its OpenAL buffer if it has none from this mixer; false (logged) when it cannot.
    bool prepare(AudioClip& clip);
    /// Plays `clip` from its start on `voice` (replacing what the voice played).
    void start(int voice, const AudioClip& clip, const VoiceParams& params);
    void update(int voice, const VoiceParams& params);
    /// Stops the voice and detaches its clip, so the clip's buffer can be freed.
    void stop(int voice);
    void pause(int voice);
    void resume(int voice);
    State state(int voice) const;

    /// Loopback and timers: advances the mix by `frames` at `rate()`. Loopback writes interleaved
    /// stereo floats to `out` (2 × frames values); timers leave `out` silent. A device ignores this.
    void render(int frames, float* out);

private:
    struct Impl;
    struct TimerVoice {
        State state = State::Idle;
        double remaining = 0.0;  // clip seconds left at pitch 1
        double length = 0.0;
        float pitch = 1.f;
        bool loop = false;
    };

    AlMixer() = default;
    void makeCurrent() const;

    Kind m_kind = Kind::Timers;
    int m_rate = 0;
    std::unique_ptr<Impl> m_impl;
    std::vector<unsigned> m_voices;  // OpenAL source names; for timers, indices only
    std::vector<TimerVoice> m_timers;
    std::shared_ptr<AlMixer*> m_self;  // buffers reach the mixer through this while it lives
};

}  // namespace engine::audio
