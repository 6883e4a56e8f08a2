#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace engine::audio {
class AudioClip;
}

namespace game {

/// One entry of the sound table: a name callers play, alternative clips (one picked at random per
/// play; music always takes the first), its volume, loop flag and the least game time between two
/// positional plays.
struct AudioItem {
    std::string name;
    float volume = 1.f;
    float MinTimeBetweenCall = 0.f;  ///< seconds
    bool loop = false;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> clip;
    float lastTimePlayed = 0.f;  ///< game time of the last positional play, seconds

    static void describe(engine::Describe<AudioItem>& d);
};

}  // namespace game
