/*
 * Applies the global time and frame-rate settings when a scene starts and can supply it with an
 * audio player. onCreate does the set-up and schedules PlayMusic, which works on the player stored
 * in audioplayer.
 */
#include "game/progression/LevelInit.h"

#include "game/effects/AudioPlayer.h"
#include "game/effects/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

void LevelInit::describe(engine::Describe<LevelInit>& d) {
    d.field("LevelMusic", &LevelInit::LevelMusic)
        .field("playMusic", &LevelInit::playMusic)
        .field("createAudioPlayer", &LevelInit::createAudioPlayer)
        .method("PlayMusic", &LevelInit::PlayMusic);
}

void LevelInit::onCreate() {
    settings = world().assets().resource<GameSettings>("GameSettings");
    // Without the resource the world keeps its present time scale and frame rate.
    if (settings) {
        world().time().timeScale = settings->timeScale;
        world().time().targetFrameRate = settings->framerate;
    }
    // A scene that already has an AudioPlayer leaves audioplayer unset here, so the PlayMusic call
    // scheduled below returns without playing.
    if (!world().findComponent<AudioPlayer>() && createAudioPlayer) {
        if (engine::SceneObject* tpl = world().templateObject("resources/AudioPlayer")) {
            audioplayer = world().instantiate(*tpl, engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
        } else {
            engine::log("LevelInit: there is no \"AudioPlayer\" template in the resources");
        }
    }
    if (playMusic && createAudioPlayer) invoke("PlayMusic", kMusicDelaySeconds);
}

void LevelInit::PlayMusic() {
    if (!audioplayer) return;
    if (auto* player = audioplayer->getComponent<AudioPlayer>()) player->playMusic(LevelMusic);
}

}  // namespace game
