/*
 * Starts one positional sound on the first frame, passing the object's own transform as the
 * parent; an empty name plays nothing.
 */
#include "game/effects/PlaySFXOnStart.h"

#include "game/effects/GlobalAudioPlayer.h"
#include "platform/core/SceneObject.h"

namespace game {

void PlaySFXOnStart::describe(engine::Describe<PlaySFXOnStart>& d) { d.field("sfx", &PlaySFXOnStart::sfx); }

void PlaySFXOnStart::onFirstFrame() { GlobalAudioPlayer::PlaySFXAtPosition(sfx, transform().position(), &transform()); }

}  // namespace game
