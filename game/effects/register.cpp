/*
 * Adds the audio and effect types to the engine's shared registry under fixed names, two of them
 * as records and the rest as components. Each name repeats the class name, so a rename of the
 * class has to consider the string as well. A new effect type needs its header included above and
 * its own line in the function.
 */
#include "game/effects/register.h"

#include "game/effects/AlienAutoRotate.h"
#include "game/effects/AudioItem.h"
#include "game/effects/AudioPlayer.h"
#include "game/effects/GameSettings.h"
#include "game/effects/HitSounds.h"
#include "game/effects/LockAxis.h"
#include "game/effects/MaterialChanger.h"
#include "game/effects/Mirel_CameraShake.h"
#include "game/effects/PlaySFXOnStart.h"
#include "game/effects/RotateCameraAround.h"
#include "game/effects/SlowMotion.h"
#include "game/effects/TimeToLive.h"
#include "game/effects/vTranslateObject.h"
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

    r.component<Mirel_CameraShake>("Mirel_CameraShake");
    r.component<SlowMotion>("SlowMotion");
    r.component<RotateCameraAround>("RotateCameraAround");
    r.component<MaterialChanger>("MaterialChanger");
    r.component<AlienAutoRotate>("AlienAutoRotate");
    r.component<vTranslateObject>("vTranslateObject");
    r.component<LockAxis>("LockAxis");
}

}  // namespace game
