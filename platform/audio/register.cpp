/*
 * Makes the audio components and the clip loader known to the engine's registry. The loader turns
 * an asset path into bytes through the world's assets and leaves the decoding to AudioClip.
 */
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
    const Assets& assets = world.assets();
    const std::string name = std::filesystem::path(path).stem().string();
    for (const char* extension : {"", ".wav", ".ogg"}) {
        const std::string file = path + extension;
        // The bare path is tried only if it has an extension: "audio/Kick" goes straight to
        // Kick.wav, then Kick.ogg. The first file found decides, so a malformed .wav throws and
        // the .ogg is not tried.
        if (*extension == '\0' && !std::filesystem::path(path).has_extension()) continue;
        if (const std::optional<std::string> bytes = assets.read(file))
            return AudioClip::decodeAsset(*bytes, assets.describe(file), name);
    }
    throw LoadError(path + ": no audio clip; expected " + assets.describe(path) + ".wav or .ogg");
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
