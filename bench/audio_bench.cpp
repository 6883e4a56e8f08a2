// Per-frame cost of the audio service on the loopback device: moving positional sources, listener
// updates and one frame of mixing, for several numbers of sounding voices.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/register.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace {

// Measures what one world tick costs while a chosen number of looping, fully spatial sources
// circle the origin. A single generated noise clip is shared by all the sources, so no audio file
// is needed. The benchmark builds its world in a temporary directory, starts the sources before
// timing, then moves them and ticks once per iteration.
std::shared_ptr<engine::audio::AudioClip> noiseClip() {
    auto clip = std::make_shared<engine::audio::AudioClip>();
    clip->name = "bench";
    clip->samples.resize(22050);
    // The fixed seed gives the same noise on every run. The top 16 bits span 0 to 65535, so
    // subtracting 32768 and dividing by 4 leaves samples between -8192 and 8191.
    std::uint32_t x = 12345;
    for (auto& s : clip->samples) {
        x = x * 1664525u + 1013904223u;
        s = static_cast<std::int16_t>(static_cast<int>(x >> 16) - 32768) / 4;
    }
    return clip;
}

void BM_AudioFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::audio::registerAudio();
    const auto dir = std::filesystem::temp_directory_path() / ("velstrand-audio-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The enclosing block destroys the world before remove_all deletes the directory it was
        // given.
        engine::WorldOptions options;
        options.assetsDir = dir;
        options.dataDir = dir;
        engine::World world(options);
        world.addService(engine::audio::Audio::create(world, false));
        engine::SceneObject* camera = world.createObject("Camera");
        camera->setTag("MainCamera");
        auto clip = noiseClip();
        std::vector<engine::audio::AudioSource*> sources;
        for (int i = 0; i < state.range(0); ++i) {
            auto* s = world.createObject("Source" + std::to_string(i))->addComponent<engine::audio::AudioSource>();
            s->clip = clip;
            s->loop = true;
            s->spatialBlend = 1.f;
            s->play();
            sources.push_back(s);
        }
        float t = 0.f;
        for (auto _ : state) {
            t += 1.f / 60.f;
            for (std::size_t i = 0; i < sources.size(); ++i) {
                // Sources sit one radian apart on a circle of radius 10 and advance 1/60 radian
                // per frame, so every position changes before each tick.
                const float a = t + static_cast<float>(i);
                sources[i]->transform().setPosition({10.f * std::cos(a), 0.f, 10.f * std::sin(a)});
            }
            world.tick(1.f / 60.f);
        }
        state.counters["voices"] = world.service<engine::audio::Audio>()->activeVoices();
    }
    std::filesystem::remove_all(dir);
}
// Zero sources gives the tick's base cost, to compare with 16 and 64.
BENCHMARK(BM_AudioFrame)->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
