#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/core/Service.h"

namespace engine {
class SceneObject;
}

namespace engine::audio {

class AlMixer;
class AudioClip;
class AudioListener;
class AudioSource;
struct VoiceParams;

/// The sound service: plays the world's `AudioSource`s through OpenAL Soft from the listener's point of
/// view — the object tagged "MainCamera", else the last enabled `AudioListener`, else the origin.
///
/// Output: a sound device when allowed and present; otherwise OpenAL Soft's loopback device mixed by
/// the game clock (each frame renders `unscaledDeltaTime` of samples), so sources keep time, stop when
/// their clip ends and mix exactly as on a speaker, with the samples discarded — or kept for tests
/// (`setCaptureMix`). Falling back from a wanted device is logged once.
///
/// Distance: inside a source's `minDistance` it plays at full volume, beyond it at
/// minDistance / distance, no quieter than at `maxDistance`; `spatialBlend` fades between that and a
/// flat, centred sound. Gains: source volume × its mixer group's volume × the master volume.
class Audio : public Service {
public:
    enum class Output { Device, Loopback, Timers };

    /// `allowDevice` false (headless runs, tests): the loopback device, quietly.
    static std::unique_ptr<Audio> create(World& world, bool allowDevice);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// The current world's audio service; null when it has none.
    static Audio* current();

    /// Pauses every voice (the window runner calls it when the window loses focus) or resumes them.
    void setPaused(bool paused);
    bool paused() const { return m_paused; }

    /// Volume 0..1 of a mixer group ("Music", "SFX"); sources name their group in `outputMixerGroup`.
    /// Groups nobody set play at 1. The empty name is the master volume.
    void setGroupVolume(std::string_view group, float volume);
    float groupVolume(std::string_view group) const;

    Output output() const;
    /// Mix rate in frames per second.
    int mixRate() const;
    /// Keeps each frame's loopback mix (interleaved stereo floats) for `lastMix`; off by default.
    void setCaptureMix(bool capture) { m_capture = capture; }
    /// The samples rendered in the last frame; empty unless capturing on the loopback device.
    std::span<const float> lastMix() const { return {m_mix.data(), m_capture ? m_mixLength : 0}; }
    /// Voices sounding now (main clips and one-shots), for counters and tests.
    int activeVoices() const;
    /// The listener's world position this frame.
    Vec3 listenerPosition() const { return m_listenerPosition; }

    void onLateUpdate(World& world) override;
    void onRender(World& world) override;
    /// Census: "audio voices" playing or held, "audio listeners".
    void addCensus(CensusFigures& out) const override;

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        AudioSource* owner = nullptr;  // null: free
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.f;
        bool oneShot = false;
        bool userPaused = false;  // by the source's pause(), as opposed to the service-wide pause
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    explicit Audio(std::unique_ptr<AlMixer> mixer);

    // Used by AudioSource.
    int startVoice(AudioSource& owner, const std::shared_ptr<AudioClip>& clip, bool oneShot, float volumeScale);
    void stopVoices(AudioSource& owner, bool mainOnly);
    void pauseVoices(AudioSource& owner, bool pause);
    bool isSounding(const AudioSource& owner) const;
    void refreshVoice(int voice);
    VoiceParams paramsFor(int voice) const;
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    void updateListener(World& world);
    void reapFinished();

    std::unique_ptr<AlMixer> m_mixer;
    std::vector<Voice> m_voices;
    std::vector<AudioListener*> m_listeners;
    std::unordered_map<std::string, float, StringHash, std::equal_to<>> m_groupVolumes;
    float m_masterVolume = 1.f;
    bool m_paused = false;
    bool m_voicesExhaustedLogged = false;

    Vec3 m_listenerPosition{0.f};
    Quat m_listenerInverse{1.f, 0.f, 0.f, 0.f};

    bool m_capture = false;
    std::vector<float> m_mix;
    std::size_t m_mixLength = 0;
    double m_pendingFrames = 0.0;
};

}  // namespace engine::audio
