#include "platform/audio/register.h"

#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/LoadError.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace engine::audio {

namespace {

std::shared_ptr<AudioClip> loadClip(const std::string& path, World& world) {
    const std::filesystem::path given = world.assets().file(path);
    const std::string name = given.stem().string();
    if (given.has_extension() && Paths::isFile(given)) return AudioClip::loadFile(given, name);
    for (const char* extension : {".wav", ".ogg"}) {
        std::filesystem::path file = given;
        file += extension;
        if (Paths::isFile(file)) return AudioClip::loadFile(file, name);
    }
    throw LoadError(path + ": no audio clip; expected " + given.string() + ".wav or .ogg");
}

}  // namespace

void registerAudio() {
    static bool done = false;
    if (done) return;
    done = true;
    registerAssetLoader<AudioClip>(loadClip);
    Registry& r = registry();
    r.component<AudioSource>("AudioSource");
    r.component<AudioListener>("AudioListener");
}

}  // namespace engine::audio
