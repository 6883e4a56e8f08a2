#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace testing_support {

/// A headless world for tests: a temporary data folder (removed afterwards), a fixed seed, captured
/// log lines (kept off stderr), and frame stepping at a fixed 1/60 s.
class TestWorld {
public:
    struct Options {
        std::uint64_t seed = 1234;
        std::filesystem::path assetsDir;  ///< empty: the game's assets folder
        bool withServices = false;        ///< add the game's platform services (physics, nav, ...)
        /// Empty: a fresh temporary data folder, removed afterwards. Set: that folder, kept, so a second
        /// world on it is the game's next run.
        std::filesystem::path dataDir{};

        /// The game's assets with every service, as the runner builds its world.
        static Options game() {
            Options o;
            o.withServices = true;
            return o;
        }
    };

    TestWorld() : TestWorld(Options{}) {}
    explicit TestWorld(Options options);
    ~TestWorld();

    engine::World& world() { return *m_world; }
    engine::World* operator->() { return m_world.get(); }
    engine::LogCapture& log() { return m_log; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }

    static constexpr float kFrame = 1.f / 60.f;
    /// Runs `frames` frames of `dt` real seconds each.
    void step(int frames = 1, float dt = kFrame);
    /// Runs frames of `dt` until `seconds` of real time have passed.
    void advance(double seconds, float dt = kFrame);

    /// An active object in the scene, optionally under a parent.
    engine::SceneObject* make(const std::string& name, engine::SceneObject* parent = nullptr);
    template <class T>
    T* add(engine::SceneObject* object) {
        return object->addComponent<T>();
    }
    template <class T>
    T* makeWith(const std::string& name) {
        return add<T>(make(name));
    }

    /// Loads a scene from inline JSON (throws engine::LoadError like a file would).
    void loadJson(const nlohmann::json& scene, const std::string& name = "TestScene");
    void loadJson(const char* jsonText, const std::string& name = "TestScene") {
        loadJson(std::string(jsonText), name);
    }
    void loadJson(const std::string& jsonText, const std::string& name = "TestScene");
    /// Loads a JSON scene from tests/fixtures/<relative>.
    void loadFixture(const std::string& relative);

    /// A fresh temporary folder for a test's own files.
    static std::filesystem::path makeTempDir(const std::string& prefix);

private:
    engine::LogCapture m_log;
    std::filesystem::path m_dataDir;
    bool m_ownsDataDir = true;
    std::unique_ptr<engine::World> m_world;
};

/// Path of a file under tests/fixtures.
std::filesystem::path fixture(const std::string& relative);

}  // namespace testing_support
