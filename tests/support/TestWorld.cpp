/*
 * Builds a headless world on a data folder and drives it frame by frame for tests. The constructor
 * settles who owns the folder, and the destructor deletes it only if it was made here. The JSON
 * loaders all end in the world's loadSceneFromJson, and time moves only when a test calls step()
 * or advance().
 */
#include "support/TestWorld.h"

#include "platform/core/Assets.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <random>

#include "game/register/RegisterAll.h"

namespace testing_support {

std::filesystem::path TestWorld::makeTempDir(const std::string& prefix) {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // The process id and counter keep names apart among running tests, but ids get reused, so a
    // folder left by an earlier process may have to be cleared.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TestWorld::TestWorld(Options options) {
    engine::setLogToStderr(false);
    game::registerAll();
    m_ownsDataDir = options.dataDir.empty();
    m_dataDir = m_ownsDataDir ? makeTempDir("velstrand-test") : options.dataDir;
    engine::WorldOptions wo;
    wo.assetsDir = options.assetsDir;
    wo.dataDir = m_dataDir;
    wo.cacheDir = m_dataDir / "cache";
    wo.seed = options.seed;
    wo.headless = true;
    m_world = std::make_unique<engine::World>(wo);
    if (options.withServices) game::addServices(*m_world);
}

TestWorld::~TestWorld() {
    // The world goes first, so its folder is not deleted while it still exists.
    m_world.reset();
    if (!m_ownsDataDir) return;
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

void TestWorld::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) m_world->tick(dt);
}

void TestWorld::advance(double seconds, float dt) {
    // The nanosecond of slack keeps a sum of frame times that rounds to just below the target from
    // costing an extra frame.
    const double end = m_world->time().realtimeSinceStartup + seconds - 1e-9;
    while (m_world->time().realtimeSinceStartup < end) m_world->tick(dt);
}

engine::SceneObject* TestWorld::make(const std::string& name, engine::SceneObject* parent) {
    return m_world->createObject(name, parent);
}

void TestWorld::loadJson(const nlohmann::json& scene, const std::string& name) {
    m_world->loadSceneFromJson(scene, name, name + ".json");
}

void TestWorld::loadJson(const std::string& jsonText, const std::string& name) {
    loadJson(engine::Assets::parseJson(jsonText, name + ".json"), name);
}

void TestWorld::loadFixture(const std::string& relative) {
    const auto file = fixture(relative);
    // The file's stem becomes the scene name: "levels/one.json" loads as "one".
    m_world->loadSceneFromJson(m_world->assets().readJson(file), file.stem().string(), file.string());
}

std::filesystem::path fixture(const std::string& relative) {
    return std::filesystem::path(VELSTRAND_FIXTURES_DIR) / relative;
}

}  // namespace testing_support
