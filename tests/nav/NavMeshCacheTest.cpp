/*
 * Checks that a navigation mesh, once built, is kept on disk under a key hashed from its geometry
 * and build settings, and is served again only for that key. The fixture tests go through the
 * Navigation service and read meshSource() to tell a build from a load; they call onLowMemory()
 * between two loads so that the second has to go to disk. The remaining tests use the cache and
 * the geometry hash directly, without a world.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"
#include "tests/nav/NavTestSupport.h"

namespace {

using engine::nav::NavBuildSettings;
using engine::nav::Navigation;

class NavCache : public navtest::NavWorld {};

TEST_F(NavCache, SecondLoadOfTheSameGeometryComesFromTheCache) {
    const auto geometry = navtest::groundAndIsland();
    useGeometry(geometry);
    EXPECT_EQ(nav->meshSource(), Navigation::MeshSource::Built);
    // The key has to be hashed with the service's own settings; other settings would name a file
    // that was never written.
    const auto file =
        tw.dataDir() / "cache" /
        std::filesystem::path(
            engine::nav::NavMeshCache(tw.dataDir() / "cache").fileFor(geometry.hash(nav->settings())).filename());
    ASSERT_TRUE(std::filesystem::exists(file));
    const int polygons = nav->mesh().polygonCount();

    nav->onLowMemory(tw.world());  // the disk cache, not the copy kept in memory
    useGeometry(geometry);
    EXPECT_EQ(nav->meshSource(), Navigation::MeshSource::Cache);
    EXPECT_EQ(nav->mesh().polygonCount(), polygons);
    engine::nav::NavPath path;
    // The floor reaches 10 m from the origin each way, so both ends lie on it. A complete path
    // shows that the loaded mesh can be queried, not just counted.
    EXPECT_EQ(nav->mesh().calculatePath({-8.f, 0.f, -8.f}, {8.f, 0.f, 8.f}, -1, path),
              engine::nav::NavPathStatus::Complete);

    // Other geometry has another key: built, not served the stale mesh.
    auto moved = geometry;
    navtest::addBox(moved, {0.f, 1.f, 0.f}, {2.f, 2.f, 2.f});
    useGeometry(moved);
    EXPECT_EQ(nav->meshSource(), Navigation::MeshSource::Built);
}

TEST_F(NavCache, DamagedCacheFileIsIgnoredAndRebuilt) {
    const auto geometry = navtest::groundAndIsland();
    useGeometry(geometry);
    const engine::nav::NavMeshCache cache(tw.dataDir() / "cache");
    const auto file = cache.fileFor(geometry.hash(nav->settings()));
    const auto size = std::filesystem::file_size(file);
    // Cutting the file keeps its name, so the lookup still finds it and the damage has to be
    // noticed while reading.
    std::filesystem::resize_file(file, size / 2);

    nav->onLowMemory(tw.world());  // the disk cache, not the copy kept in memory
    useGeometry(geometry);
    EXPECT_EQ(nav->meshSource(), Navigation::MeshSource::Built);
    EXPECT_TRUE(
        tw.log().contains("Navigation: ignoring the damaged mesh cache " + file.string() + "; the mesh is rebuilt"));
    EXPECT_EQ(std::filesystem::file_size(file), size) << "the rebuilt mesh replaced the damaged file";
}

TEST(NavMeshCacheFile, RoundTripsAndRefusesAnotherKey) {
    engine::setLogToStderr(false);
    const auto dir = testing_support::TestWorld::makeTempDir("navcache");
    engine::nav::NavMeshData data;
    std::string error;
    ASSERT_TRUE(engine::nav::NavMeshBuilder().build(navtest::groundAndIsland(), data, error)) << error;
    // The test does not create this subfolder, so the cache has to do it.
    const engine::nav::NavMeshCache cache(dir / "cache");
    ASSERT_TRUE(cache.store(42, data));

    engine::nav::NavMeshData back;
    ASSERT_TRUE(cache.load(42, back));
    EXPECT_EQ(back.origin, data.origin);
    EXPECT_EQ(back.maxTiles, data.maxTiles);
    ASSERT_EQ(back.tiles.size(), data.tiles.size());
    for (std::size_t i = 0; i < data.tiles.size(); ++i) EXPECT_EQ(back.tiles[i].bytes, data.tiles[i].bytes);

    EXPECT_FALSE(cache.load(43, back)) << "no file for this key";
    // A file carrying another key (renamed by hand) is not trusted.
    std::filesystem::copy_file(cache.fileFor(42), cache.fileFor(44));
    // Capture starts after the lookup of key 43, so the single line expected below belongs to the
    // refused file alone.
    engine::LogCapture logs;
    EXPECT_FALSE(cache.load(44, back));
    // An earlier load filled this object with tiles; a refused load must not leave them behind.
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(logs.lines().size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(NavGeometryHash, DependsOnTrianglesAreasAndSettings) {
    const auto g = navtest::groundAndIsland();
    const NavBuildSettings s;
    auto other = g;
    other.vertices[0].x += 0.01f;
    auto area = g;
    area.areas.assign(area.triangleCount(), 0);
    area.areas[3] = 2;
    NavBuildSettings wider = s;
    wider.agentRadius = 0.8f;
    // Two separately built copies hash alike, so the key depends on contents and not on addresses.
    EXPECT_EQ(g.hash(s), navtest::groundAndIsland().hash(s));
    EXPECT_NE(g.hash(s), other.hash(s));
    EXPECT_NE(g.hash(s), area.hash(s));
    EXPECT_NE(g.hash(s), g.hash(wider));
}

}  // namespace
