/*
 * Adds the listener to the world's audio service when it is enabled and removes it when disabled;
 * without a service both do nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"
#include "platform/core/World.h"

namespace engine::audio {

void AudioListener::onEnable() {
    if (Audio* audio = world().service<Audio>()) audio->addListener(*this);
}

void AudioListener::onDisable() {
    if (Audio* audio = world().service<Audio>()) audio->removeListener(*this);
}

AudioListener::~AudioListener() = default;

}  // namespace engine::audio
