#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
template <class T>
class Describe;
}  // namespace engine

namespace game {

struct GameSettings;

/// Per-scene set-up: the time scale and frame rate from "GameSettings", an audio player from the
/// "AudioPlayer" template when the scene has none (with `createAudioPlayer`), and the scene's music a
/// second later when this component created that player.
class LevelInit : public engine::Component {
public:
    static constexpr float kMusicDelaySeconds = 1.f;

    std::string LevelMusic = "Music";
    bool playMusic = true;
    bool createAudioPlayer = false;
    engine::Ref<engine::SceneObject> audioplayer;
    std::shared_ptr<GameSettings> settings;

    static void describe(engine::Describe<LevelInit>& d);

    void onCreate() override;
    void PlayMusic();
};

}  // namespace game
