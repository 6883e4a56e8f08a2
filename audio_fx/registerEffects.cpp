/*
 * Enters the camera shake and the small effect components in the engine's registry, without the
 * sound types. `registerAudioFx` registers these seven as well, so code that calls that function
 * gets them without calling this one.
 */
#include "audio_fx/registerEffects.h"

#include "audio_fx/AlienAutoRotate.h"
#include "audio_fx/LockAxis.h"
#include "audio_fx/MaterialChanger.h"
#include "audio_fx/Mirel_CameraShake.h"
#include "audio_fx/RotateCameraAround.h"
#include "audio_fx/SlowMotion.h"
#include "audio_fx/vTranslateObject.h"
#include "platform/core/Registry.h"

namespace game {

void registerEffects() {
    engine::Registry& r = engine::registry();
    r.component<Mirel_CameraShake>("Mirel_CameraShake");
    r.component<SlowMotion>("SlowMotion");
    r.component<RotateCameraAround>("RotateCameraAround");
    r.component<MaterialChanger>("MaterialChanger");
    r.component<AlienAutoRotate>("AlienAutoRotate");
    r.component<vTranslateObject>("vTranslateObject");
    r.component<LockAxis>("LockAxis");
}

}  // namespace game
