#include "audio_fx/register.h"

#include "audio_fx/AudioItem.h"
#include "audio_fx/AudioPlayer.h"
#include "audio_fx/GameSettings.h"
#include "audio_fx/HitSounds.h"
#include "audio_fx/PlaySFXOnStart.h"
#include "audio_fx/TimeToLive.h"
#include "platform/core/Registry.h"

namespace game {

void registerAudioFx() {
    engine::Registry& r = engine::registry();
    r.record<GameSettings>("GameSettings");
    r.record<AudioItem>("AudioItem");
    r.component<AudioPlayer>("AudioPlayer");
    r.component<HitSounds>("HitSounds");
    r.component<PlaySFXOnStart>("PlaySFXOnStart");
    r.component<TimeToLive>("TimeToLive");
}

}  // namespace game
