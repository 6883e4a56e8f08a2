#pragma once

#include <string>

#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class AudioPlayer;

/// Class-wide access to the audio player created last.
class GlobalAudioPlayer {
public:
    static inline engine::Ref<AudioPlayer> audioPlayer;

    /// Plays a positional effect through the current audio player; nothing when there is none or the
    /// name is empty.
    static void PlaySFXAtPosition(const std::string& sfxName, const engine::Vec3& position, engine::Transform* parent);
    /// Plays a flat effect through the current audio player; nothing when there is none.
    static void PlaySFX(const std::string& name);
};

}  // namespace game
