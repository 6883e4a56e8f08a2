/*
 * Describes the fields of a sound table entry to the registry, including lastTimePlayed, which
 * AudioPlayer overwrites at each accepted positional play.
 */
#include "game/effects/AudioItem.h"

#include "platform/audio/AudioClip.h"

namespace game {

void AudioItem::describe(engine::Describe<AudioItem>& d) {
    d.field("name", &AudioItem::name)
        .field("volume", &AudioItem::volume)
        .field("MinTimeBetweenCall", &AudioItem::MinTimeBetweenCall)
        .field("loop", &AudioItem::loop)
        .field("clip", &AudioItem::clip)
        .field("lastTimePlayed", &AudioItem::lastTimePlayed);
}

}  // namespace game
