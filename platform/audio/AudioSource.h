#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace engine {
template <class T>
class Describe;
}

namespace engine::audio {

class AudioClip;

/// Plays clips at its object's position. One main clip (`play`, `stop`, `pause`) plus any number of
/// overlapping one-shots (`playOneShot`), which follow the source and take its volume, pitch and
/// spatial settings as they change. Disabling or removing the source silences it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;  ///< plays `clip` when the source is enabled
    bool loop = false;        ///< the main clip repeats; one-shots never do
    bool mute = false;
    float volume = 1.f;            ///< 0..1
    float pitch = 1.f;             ///< playback speed, 0..3
    float spatialBlend = 0.f;      ///< 0 flat and centred, 1 fully positional
    float minDistance = 1.f;       ///< metres of full volume
    float maxDistance = 500.f;     ///< metres beyond which it gets no quieter
    std::string outputMixerGroup;  ///< the group whose volume applies ("Music", "SFX"); empty: master only

    static void describe(Describe<AudioSource>& d);

    /// Plays `clip` from the start (restarting it if it plays). Nothing happens without a clip.
    void play();
    /// Stops the main clip and every one-shot.
    void stop();
    /// Holds the main clip and the one-shots where they are; `unPause` continues them.
    void pause();
    void unPause();
    /// Plays `clip` once over whatever the source plays, at `volumeScale` × `volume`.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);
    /// True while the main clip or a one-shot sounds (a paused source is not playing).
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onRemove() override;
    ~AudioSource() override;

private:
    friend class Audio;
    void playOneShotDefault() { playOneShot(clip); }

    int m_voice = -1;  // the main clip's voice in the service
};

}  // namespace engine::audio
