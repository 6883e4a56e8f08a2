/*
 * Looks sounds up by name in AudioList and plays them on one of three kinds of source: the
 * player's own for flat effects, a new object for each positional effect, and a "Music" object for
 * music. onCreate must run first, as it publishes the player, finds the source and copies the
 * volumes. Names need not be unique, so every play method goes through the whole list.
 */
#include "game/effects/AudioPlayer.h"

#include "game/effects/GameSettings.h"
#include "game/effects/GlobalAudioPlayer.h"
#include "game/effects/TimeToLive.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

void AudioPlayer::describe(engine::Describe<AudioPlayer>& d) {
    d.field("AudioList", &AudioPlayer::AudioList)
        .method("playSFX", &AudioPlayer::playSFX)
        .method("playMusic", &AudioPlayer::playMusic);
}

void AudioPlayer::onCreate() {
    GlobalAudioPlayer::audioPlayer = engine::Ref<AudioPlayer>(this);
    source = object().getComponent<engine::audio::AudioSource>();
    settings = world().assets().resource<GameSettings>("GameSettings");
    // These are copies: a later change to the settings reaches the flat source through onUpdate,
    // but not the volumes that new positional sounds and music start with.
    if (settings) {
        musicVolume = settings->MusicVolume;
        sfxVolume = settings->SFXVolume;
    }
}

void AudioPlayer::onUpdate() {
    if (source && settings) source->volume = settings->SFXVolume;
}

namespace {
int pickClip(engine::World& world, const AudioItem& item) {
    // The result is used directly as an index, so callers must skip items without clips before
    // calling.
    return world.random().range(0, static_cast<int>(item.clip.size()));
}
}  // namespace

// NOLINTNEXTLINE(performance-unnecessary-value-param): designers call it by name; the binding passes by value
void AudioPlayer::playSFX(std::string name) {
    bool found = false;
    for (AudioItem& item : AudioList) {
        if (item.name != name) continue;
        // Set before the clip test, so an entry without clips is not logged as a missing name.
        found = true;
        if (item.clip.empty() || !source) continue;
        const int i = pickClip(world(), item);
        source->playOneShot(item.clip[static_cast<std::size_t>(i)]);
        source->volume = item.volume * sfxVolume;
        source->loop = item.loop;
    }
    if (!found) engine::log("no sfx found with name: " + name);
}

void AudioPlayer::playSFXAtPosition(const std::string& name, const engine::Vec3& position, engine::Transform* parent) {
    bool found = false;
    const float now = static_cast<float>(time().time);
    for (AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        // With an interval of 0.5 and a last play at 10.0, a call at 10.3 ends here, and one at
        // 10.5 plays.
        if (now - item.lastTimePlayed < item.MinTimeBetweenCall) return;
        item.lastTimePlayed = now;
        if (item.clip.empty()) continue;
        const int i = pickClip(world(), item);
        const auto& clip = item.clip[static_cast<std::size_t>(i)];
        engine::SceneObject* o = world().createObject(name, parent ? &parent->object() : nullptr);
        o->transform().setPosition(position);
        auto* s = o->addComponent<engine::audio::AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        s->spatialBlend = 1.f;
        s->minDistance = 4.f;
        s->volume = item.volume * sfxVolume;
        if (source) s->outputMixerGroup = source->outputMixerGroup;
        s->loop = item.loop;
        s->play();
        if (!item.loop && clip) {
            // The object is given the clip's length as its life time. A looping sound gets no such
            // limit, since it has no natural end.
            auto* ttl = o->addComponent<TimeToLive>();
            ttl->LifeTime = clip->length();
        }
    }
    if (!found) engine::log("no sfx found with name: " + name);
}

void AudioPlayer::playSFXAtPosition(const std::string& name, const engine::Vec3& position) {
    playSFXAtPosition(name, position, transform().root());
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): designers call it by name; the binding passes by value
void AudioPlayer::playMusic(std::string name) {
    engine::SceneObject* m = world().createObject("Music");
    music = engine::Ref<engine::SceneObject>(m);
    auto* s = m->addComponent<engine::audio::AudioSource>();
    s->playOnAwake = false;
    s->outputMixerGroup = "Music";
    // All matching entries share this one source, so when several match, the last one sets the
    // clip and volume.
    for (const AudioItem& item : AudioList) {
        if (item.name != name || item.clip.empty()) continue;
        s->clip = item.clip.front();
        s->loop = true;
        s->volume = item.volume * musicVolume;
        s->play();
    }
}

}  // namespace game
