#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/effects/AudioItem.h"
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
namespace engine::audio {
class AudioSource;
}

namespace game {

struct GameSettings;

/// Plays the game's sounds by name from its sound table: flat effects on its own audio source,
/// positional effects on short-lived objects at a world position, and the music on a top-level
/// object named "Music". The one created last is reachable through GlobalAudioPlayer.
class AudioPlayer : public engine::Component {
public:
    std::vector<AudioItem> AudioList;
    engine::Ref<engine::audio::AudioSource> source;
    float musicVolume = 1.f;
    float sfxVolume = 1.f;
    std::shared_ptr<GameSettings> settings;
    engine::Ref<engine::SceneObject> music;

    static void describe(engine::Describe<AudioPlayer>& d);

    /// Plays every entry named `name` once on the flat source (one random clip each); logs when none.
    void playSFX(std::string name);
    /// Plays every entry named `name` as a positional sound at `position` under `parent`, unless an
    /// entry is still within its interval (that ends the whole call quietly).
    void playSFXAtPosition(const std::string& name, const engine::Vec3& position, engine::Transform* parent);
    /// As above, under the root of this player's own hierarchy.
    void playSFXAtPosition(const std::string& name, const engine::Vec3& position);
    /// Creates a new top-level "Music" object and loops the first clip of every entry named `name` on it.
    void playMusic(std::string name);

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace game
