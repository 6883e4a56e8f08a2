/*
 * Enters the folder's types in the engine's registry under their class names. The two plain data
 * types go in as records and the others as components. The sound types come first, then the camera
 * shake and the small effects.
 */
#include "audio_fx/register.h"

#include "audio_fx/AlienAutoRotate.h"
#include "audio_fx/AudioItem.h"
#include "audio_fx/AudioPlayer.h"
#include "audio_fx/GameSettings.h"
#include "audio_fx/HitSounds.h"
#include "audio_fx/LockAxis.h"
#include "audio_fx/MaterialChanger.h"
#include "audio_fx/Mirel_CameraShake.h"
#include "audio_fx/PlaySFXOnStart.h"
#include "audio_fx/RotateCameraAround.h"
#include "audio_fx/SlowMotion.h"
#include "audio_fx/TimeToLive.h"
#include "audio_fx/vTranslateObject.h"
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

    // From here on the list repeats `registerEffects`: the same seven components under the same
    // names, in the same order. A component added, renamed or dropped in one list needs the same
    // change in the other to keep them equal.
    r.component<Mirel_CameraShake>("Mirel_CameraShake");
    r.component<SlowMotion>("SlowMotion");
    r.component<RotateCameraAround>("RotateCameraAround");
    r.component<MaterialChanger>("MaterialChanger");
    r.component<AlienAutoRotate>("AlienAutoRotate");
    r.component<vTranslateObject>("vTranslateObject");
    r.component<LockAxis>("LockAxis");
}

}  // namespace game
