/*
 * Builds navigation meshes from small box scenes in memory and checks the answers of the queries
 * on them: nearest points, paths around walls, toward islands and across tiles. The fixture passes
 * the builder's output straight into the mesh's load, so a query test depends on both halves
 * agreeing. Failed queries answer with a status and a log line, and repeated failures of one kind
 * share that line, which is why several tests compare the captured log as well as the result. The
 * last tests call the builder without the fixture.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "tests/nav/NavTestSupport.h"

namespace {

using engine::Vec3;
using engine::nav::NavHit;
using engine::nav::NavMesh;
using engine::nav::NavPath;
using engine::nav::NavPathStatus;
using navtest::addBox;
using navtest::horizontalDistance;

class NavMeshQueries : public ::testing::Test {
protected:
    NavMeshQueries() { engine::setLogToStderr(false); }

    // The ASSERT macros return from this helper only, not from the test that called it; after a
    // failed build the test runs on with whatever the mesh holds.
    void build(const engine::nav::NavGeometry& g) {
        engine::nav::NavMeshData data;
        std::string error;
        ASSERT_TRUE(engine::nav::NavMeshBuilder().build(g, data, error)) << error;
        ASSERT_FALSE(data.empty());
        ASSERT_TRUE(mesh.load(data, error)) << error;
    }

    /// Every point of the corner line, every quarter metre, lies on the mesh (not through a wall).
    void expectOnMesh(const NavPath& path) {
        for (std::size_t i = 1; i < path.corners.size(); ++i) {
            const Vec3 a = path.corners[i - 1], b = path.corners[i];
            // At least one step, because two corners at the same place would otherwise give zero
            // steps and a division by zero below. A 1.1 m segment gives 4 steps of 0.275 m.
            const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.25f));
            for (int s = 0; s <= steps; ++s) {
                const Vec3 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
                NavHit hit;
                // The search reaches 1 m although 0.3 m is the limit, so a small departure is
                // reported with its place and the walk goes on, while a point with no mesh near it
                // ends the check.
                ASSERT_TRUE(mesh.samplePosition(p, 1.f, engine::nav::kAllAreas, hit));
                EXPECT_LT(hit.distance, 0.3f) << "segment " << i << " leaves the mesh at " << p.x << ", " << p.z;
            }
        }
    }

    // Captures from the fixture's construction on, so the tests that count lines also require the
    // build itself to have been silent.
    engine::LogCapture logs;
    NavMesh mesh;
};

TEST_F(NavMeshQueries, SamplingFindsTheNearestPointWithinTheDistanceOnly) {
    build(navtest::groundAndIsland());
    struct Case {
        const char* what;
        Vec3 point;
        float maxDistance;
        int mask;
        bool found;
        float distance;  // expected when found (tolerance 0.25)
    };
    // The floor ends at |x| = 10; the mesh keeps the agent radius (0.5 m, two 0.3 m cells) from the edge.
    const Case cases[] = {
        {"on the floor", {2.f, 0.f, 3.f}, 0.5f, -1, true, 0.f},
        {"one metre above", {2.f, 1.f, 3.f}, 2.f, -1, true, 1.f},
        {"three metres above, searching two", {2.f, 3.f, 3.f}, 2.f, -1, false, 0.f},
        {"beyond the edge, within reach", {12.f, 0.f, 0.f}, 3.f, -1, true, 2.7f},
        {"beyond the edge, out of reach", {12.f, 0.f, 0.f}, 2.f, -1, false, 0.f},
        {"walkable area selected", {2.f, 0.f, 3.f}, 0.5f, engine::nav::kWalkableMask, true, 0.f},
        {"only another area selected", {2.f, 0.f, 3.f}, 0.5f, 1 << 1, false, 0.f},
    };
    // The hit is a fresh object for each case, so nothing found by one case can make a later miss
    // look like a success.
    for (const Case& c : cases) {
        NavHit hit;
        EXPECT_EQ(mesh.samplePosition(c.point, c.maxDistance, c.mask, hit), c.found) << c.what;
        EXPECT_EQ(hit.hit, c.found) << c.what;
        if (!c.found) continue;
        // For the point at x = 12 the mesh ends near x = 9.4 (10 less two 0.3 m cells), 2.6 m
        // away, which is within 0.25 of the listed 2.7. The same point searched with a reach of 2
        // m must therefore miss.
        EXPECT_NEAR(hit.distance, c.distance, 0.25f) << c.what;
        // The distance is measured in all three axes, height included: the point one metre above
        // the floor reports about 1, not 0.
        EXPECT_NEAR(glm::distance(hit.position, c.point), hit.distance, 1e-4f) << c.what;
        EXPECT_EQ(hit.mask, engine::nav::kWalkableMask) << c.what;
    }
}

TEST_F(NavMeshQueries, PathEndsAtTheGoalAndStaysOnTheMesh) {
    build(navtest::groundAndIsland());
    NavPath path;
    const Vec3 from{-8.f, 0.f, -8.f}, to{8.f, 0.f, 7.f};
    ASSERT_EQ(mesh.calculatePath(from, to, engine::nav::kAllAreas, path), NavPathStatus::Complete);
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(horizontalDistance(path.corners.front(), from), 0.01f);
    EXPECT_LT(horizontalDistance(path.corners.back(), to), 0.01f);
    // The straight line is 16 m in x and 15 m in z, the root of 481, about 21.9 m.
    EXPECT_NEAR(path.length(), glm::distance(from, to), 0.3f);  // open floor: nearly straight
    expectOnMesh(path);
}

TEST_F(NavMeshQueries, PathGoesAroundAWall) {
    engine::nav::NavGeometry g;
    addBox(g, {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
    addBox(g, {0.f, 1.5f, -2.f}, {1.f, 3.f, 16.f});  // from z = -10 to z = 6: the way round is at the far end
    build(g);
    NavPath path;
    const Vec3 from{-5.f, 0.f, 0.f}, to{5.f, 0.f, 0.f};
    ASSERT_EQ(mesh.calculatePath(from, to, engine::nav::kAllAreas, path), NavPathStatus::Complete);
    EXPECT_LT(horizontalDistance(path.corners.back(), to), 0.01f);
    // The straight line is 10 m. A path touching the wall's end corners at x = -0.5 and x = 0.5, z
    // = 6, would measure 7.5 + 1 + 7.5 = 16 m; the agent radius keeps the real one farther out, so
    // it must be longer.
    EXPECT_GT(path.length(), 16.f);  // at least up to z = 6 and back on both sides
    for (const Vec3& c : path.corners) EXPECT_LT(c.y, 0.5f) << "the path climbed onto the wall";
    expectOnMesh(path);
}

TEST_F(NavMeshQueries, PathOntoAnUnreachableIslandIsPartial) {
    build(navtest::groundAndIsland());
    NavPath path;
    const Vec3 island{30.f, 0.f, 0.f};
    ASSERT_EQ(mesh.calculatePath({0.f, 0.f, 0.f}, island, engine::nav::kAllAreas, path), NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    // The floor ends at x = 10 and the island starts at x = 27, so the two limits pin the last
    // corner to the strip along the floor's near edge.
    EXPECT_LE(path.corners.back().x, 10.f) << "a partial path ends on the start's side";
    EXPECT_GT(path.corners.back().x, 9.f) << "... at the reachable point nearest the goal";
    expectOnMesh(path);
}

TEST_F(NavMeshQueries, PathWithAnEndOffTheMeshIsInvalidAndLoggedOnce) {
    build(navtest::groundAndIsland());
    NavPath path;
    // A leftover corner from an earlier use of the path: an invalid result has to clear it, or a
    // caller would walk an old route.
    path.corners.push_back({1.f, 2.f, 3.f});
    EXPECT_EQ(mesh.calculatePath({0.f, 0.f, 0.f}, {100.f, 0.f, 100.f}, -1, path), NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    // This end has other coordinates than the first, yet adds no line: the suppression goes by the
    // kind of failure, not by the text. The bad start in the next query is another kind and gets
    // its own line.
    EXPECT_EQ(mesh.calculatePath({0.f, 0.f, 0.f}, {100.f, 0.f, 90.f}, -1, path), NavPathStatus::Invalid);
    EXPECT_EQ(mesh.calculatePath({0.f, 50.f, 0.f}, {1.f, 0.f, 1.f}, -1, path), NavPathStatus::Invalid);
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                "Navigation: the path end (100.00, 0.00, 100.00) is not on the navigation mesh; the "
                                "path is invalid",
                                "Navigation: the path start (0.00, 50.00, 0.00) is not on the navigation mesh; the "
                                "path is invalid",
                            }));
}

TEST_F(NavMeshQueries, EmptyMeshAnswersNoneWithOneLogLine) {
    NavHit hit;
    NavPath path;
    EXPECT_TRUE(mesh.empty());
    EXPECT_FALSE(mesh.samplePosition({0.f, 0.f, 0.f}, 10.f, -1, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(hit.position, Vec3(0.f));
    EXPECT_EQ(mesh.calculatePath({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, -1, path), NavPathStatus::Invalid);
    // Sampling and path finding both met the empty mesh, and they share one line between them.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("no navigation mesh"), std::string::npos);
    EXPECT_NE(logs.lines()[0].find("navigationStatic"), std::string::npos);
}

TEST_F(NavMeshQueries, BadSearchDistanceFindsNothing) {
    build(navtest::groundAndIsland());
    NavHit hit;
    // The point lies on the floor itself, so it is the distance that is refused. Zero and a
    // negative distance count as the same mistake and log once together.
    EXPECT_FALSE(mesh.samplePosition({0.f, 0.f, 0.f}, 0.f, -1, hit));
    EXPECT_FALSE(mesh.samplePosition({0.f, 0.f, 0.f}, -3.f, -1, hit));
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST(NavMeshBuilderInput, RejectsBrokenGeometryAndAcceptsNothingWalkable) {
    engine::nav::NavMeshData data;
    std::string error;
    engine::nav::NavGeometry broken;
    broken.vertices = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}};
    // Three vertices allow the indices 0 to 2; the builder must reject 7 before using it and name
    // it in the message.
    broken.indices = {0, 1, 7};
    EXPECT_FALSE(engine::nav::NavMeshBuilder().build(broken, data, error));
    EXPECT_NE(error.find("index 7"), std::string::npos) << error;

    // A vertical wall alone has no walkable surface: an empty mesh, not an error.
    engine::nav::NavGeometry wall;
    wall.vertices = {{0.f, 0.f, 0.f}, {0.f, 3.f, 0.f}, {4.f, 0.f, 0.f}, {4.f, 3.f, 0.f}};
    wall.indices = {0, 1, 2, 2, 1, 3};
    // The rejected build left its message here; clearing it keeps that text out of a failure
    // report for the wall.
    error.clear();
    EXPECT_TRUE(engine::nav::NavMeshBuilder().build(wall, data, error)) << error;
    EXPECT_TRUE(data.empty());
}

TEST(NavMeshBuilderInput, BigFloorIsSplitIntoTiles) {
    engine::nav::NavGeometry g;
    addBox(g, {0.f, -0.5f, 0.f}, {100.f, 1.f, 60.f});
    engine::nav::NavMeshData data;
    std::string error;
    ASSERT_TRUE(engine::nav::NavMeshBuilder().build(g, data, error)) << error;
    NavMesh mesh;
    ASSERT_TRUE(mesh.load(data, error)) << error;
    // Without a second tile the path below would cross no seam and prove nothing.
    EXPECT_GT(mesh.tileCount(), 1);
    // A path across tile seams is still one complete path.
    NavPath path;
    // The ends lie 90 m apart in x and 50 m apart in z, near opposite corners of the floor.
    EXPECT_EQ(mesh.calculatePath({-45.f, 0.f, -25.f}, {45.f, 0.f, 25.f}, -1, path), NavPathStatus::Complete);
    EXPECT_LT(horizontalDistance(path.corners.back(), {45.f, 0.f, 25.f}), 0.01f);
}

}  // namespace
