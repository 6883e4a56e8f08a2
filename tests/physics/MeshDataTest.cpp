// Primitive meshes, composite models and the mesh collider built from them.

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "physics/PhysicsFixture.h"
#include "platform/core/Assets.h"
#include "platform/core/LoadError.h"
#include "platform/data/MeshData.h"
#include "platform/data/Model.h"

namespace physics_test {
namespace {

// Signed volume by the divergence theorem: positive when every triangle faces outward.
float signedVolume(const MeshData& m) {
    // Each triangle spans a tetrahedron with the origin, of volume dot(a, cross(b, c)) / 6. Faces
    // turned away from the origin add and those turned toward it subtract, so for a closed mesh
    // the sum is right wherever the origin lies. A mesh without triangles gives 0.
    float v = 0.f;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3& a = m.positions[m.indices[t]];
        const Vec3& b = m.positions[m.indices[t + 1]];
        const Vec3& c = m.positions[m.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.f;
    }
    return v;
}

TEST(Primitives, HaveTheirUnitSizesFaceOutwardAndKeepAttributesParallel) {
    constexpr float kPi = 3.14159265f;
    struct Case {
        PrimitiveType type;
        Vec3 min, max;
        float volume;  // of the ideal shape; the tessellated one is a little smaller
    };
    // Radii are 0.5, so r squared is 0.25 and r cubed is 0.125. The capsule is 2 high: a cylinder
    // of height 1 (0.785) and two half spheres that make one whole sphere (0.524), about 1.309
    // together.
    const Case cases[] = {
        {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.f},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 4.f / 3.f * kPi * 0.125f},
        {PrimitiveType::Cylinder, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, kPi * 0.25f * 2.f},
        {PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi * 0.25f / 3.f},
        {PrimitiveType::Capsule, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, kPi * 0.25f + 4.f / 3.f * kPi * 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(primitiveName(c.type)));
        const MeshData m = makePrimitive(c.type);
        Vec3 lo, hi;
        m.bounds(lo, hi);
        EXPECT_LT(glm::length(lo - c.min), 1e-4f);
        EXPECT_LT(glm::length(hi - c.max), 1e-4f);
        EXPECT_EQ(m.normals.size(), m.positions.size());
        EXPECT_EQ(m.uvs.size(), m.positions.size());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // This has to stop the test at a bad index, because signedVolume() below looks positions
        // up without a range check.
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
        for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
        const float v = signedVolume(m);
        // Curved shapes are made of flat facets and lose a little volume, at most 5 % here. The
        // cube has no such loss and meets the upper limit, which therefore leaves room for
        // rounding.
        EXPECT_GT(v, 0.95f * c.volume);
        EXPECT_LE(v, c.volume * 1.0001f);
    }
    // The plane is kept out of the table because it is an open sheet and has no volume to compare.
    // Its facing is checked one triangle at a time instead.
    const MeshData plane = makePrimitive(PrimitiveType::Plane);
    Vec3 lo, hi;
    plane.bounds(lo, hi);
    EXPECT_EQ(lo, Vec3(-5, 0, -5));
    EXPECT_EQ(hi, Vec3(5, 0, 5));
    for (std::size_t t = 0; t < plane.indices.size(); t += 3) {
        // The cross product of two edges follows the winding order, so a positive y means that the
        // triangle itself faces up, whatever the stored normals say.
        const Vec3 n = glm::cross(plane.positions[plane.indices[t + 1]] - plane.positions[plane.indices[t]],
                                  plane.positions[plane.indices[t + 2]] - plane.positions[plane.indices[t]]);
        ASSERT_GT(n.y, 0.f);
    }
}

TEST(Primitives, CubeFacesShowTexturesUprightFromOutside) {
    // For each face: the direction u grows in must be "right" and v "up" for a viewer looking at it.
    const engine::MeshData cube = engine::makePrimitive(engine::PrimitiveType::Cube);
    struct Face {
        engine::Vec3 normal, right, up;
    };
    // In each row right equals cross(normal, up): for the first, (0, 0, -1) x (0, 1, 0) = (1, 0,
    // 0). A new row has to keep this relation, or it would ask for a mirrored texture.
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  // the face a camera at the default pose sees
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    for (const Face& f : faces) {
        engine::Vec3 origin{0.f}, atU{0.f}, atV{0.f};
        int found = 0;
        for (std::size_t i = 0; i < cube.positions.size(); ++i) {
            // Corners of the cube are stored once per face, each with that face's normal, so the
            // normal picks out the vertices of one face.
            if (glm::dot(cube.normals[i], f.normal) < 0.99f) continue;
            const engine::Vec2 uv = cube.uvs[i];
            if (uv == engine::Vec2(0, 0)) origin = cube.positions[i], ++found;
            if (uv == engine::Vec2(1, 0)) atU = cube.positions[i], ++found;
            if (uv == engine::Vec2(0, 1)) atV = cube.positions[i], ++found;
        }
        // Three hits mean that each of the three texture corners occurs once on this face. A
        // missing or doubled corner changes the count.
        ASSERT_EQ(found, 3);
        // The cube's edges are 1 long, so the dot product comes near 1 only if the edge has full
        // length and points along the expected axis.
        EXPECT_GT(glm::dot(atU - origin, f.right), 0.99f) << f.normal.x << f.normal.y << f.normal.z;
        EXPECT_GT(glm::dot(atV - origin, f.up), 0.99f) << f.normal.x << f.normal.y << f.normal.z;
    }
}

TEST(Primitives, AreFoundByNameInAnyCase) {
    struct Case {
        const char* name;
        bool known;
        PrimitiveType type;
    };
    // Names have to match as a whole, so "cylinders" is refused although it begins like a known
    // one. For refused names the last column is the value the variable had before the call.
    const Case cases[] = {{"cube", true, PrimitiveType::Cube},       {"Sphere", true, PrimitiveType::Sphere},
                          {"CAPSULE", true, PrimitiveType::Capsule}, {"plane", true, PrimitiveType::Plane},
                          {"cone", true, PrimitiveType::Cone},       {"cylinders", false, PrimitiveType::Cube},
                          {"", false, PrimitiveType::Cube},          {"quad", false, PrimitiveType::Cube}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrimitiveType t = PrimitiveType::Cube;
        EXPECT_EQ(primitiveFromName(c.name, t), c.known);
        EXPECT_EQ(t, c.type);
    }
}

TEST(MeshDataAppend, TransformsAndKeepsTrianglesOutwardUnderAMirror) {
    const MeshData cube = makePrimitive(PrimitiveType::Cube);
    MeshData merged;
    merged.append(cube, glm::translate(Mat4(1.f), Vec3(10, 0, 0)));
    // A negative scale on one axis reverses the winding, so append() has to turn these triangles
    // around again.
    merged.append(cube, glm::scale(Mat4(1.f), Vec3(-2, 1, 1)));  // mirrored
    EXPECT_EQ(merged.vertexCount(), 2 * cube.vertexCount());
    EXPECT_EQ(merged.triangleCount(), 2 * cube.triangleCount());
    // The cubes have volumes 1 and 2 * 1 * 1 = 2. With the mirrored one left inside out the sum
    // would be 1 - 2 = -1.
    EXPECT_NEAR(signedVolume(merged), 1.f + 2.f, 1e-4f);
    Vec3 lo, hi;
    merged.bounds(lo, hi);
    // The low end comes from the scaled cube, which spans x from -1 to 1, and the high end from
    // the moved one, which spans 9.5 to 10.5.
    EXPECT_EQ(lo, Vec3(-1, -0.5f, -0.5f));
    EXPECT_EQ(hi, Vec3(10.5f, 0.5f, 0.5f));
}

TEST(MeshDataClosed, SolidsAreClosedAndOpenOrTornOrInconsistentMeshesAreNot) {
    // The cube's faces do not share vertices, since each corner is stored with several normals.
    // Its edges can therefore be matched up only by position, not by index.
    const auto cube = makePrimitive(PrimitiveType::Cube);
    auto torn = cube;
    torn.indices.resize(torn.indices.size() - 3);  // one triangle gone: a hole
    auto flipped = cube;
    // Swapping two corners reverses the triangle, so its edges run the same way as those of its
    // neighbours instead of the opposite way.
    std::swap(flipped.indices[0], flipped.indices[1]);  // one triangle wound against the rest
    MeshData twoCubes;
    twoCubes.append(cube, Mat4(1.f));
    // The second cube has its corners at x = 0 and 1, the first at -0.5 and 0.5, so no corners
    // coincide. Each solid is closed by itself and the overlap does not matter.
    twoCubes.append(cube, glm::translate(Mat4(1.f), Vec3(0.5f, 0.f, 0.f)));  // touching, overlapping solids
    MeshData mirrored;
    mirrored.append(cube, glm::scale(Mat4(1.f), Vec3(-1.f, 1.f, 1.f)));
    struct Case {
        const char* what;
        MeshData mesh;
        bool closed;
    };
    const Case cases[] = {
        {"cube", cube, true},
        {"sphere", makePrimitive(PrimitiveType::Sphere), true},
        {"cylinder", makePrimitive(PrimitiveType::Cylinder), true},
        {"cone", makePrimitive(PrimitiveType::Cone), true},
        {"capsule", makePrimitive(PrimitiveType::Capsule), true},
        {"plane", makePrimitive(PrimitiveType::Plane), false},
        {"cube with a hole", torn, false},
        {"cube with a face wound the other way", flipped, false},
        {"two cubes merged", twoCubes, true},
        {"mirrored cube", mirrored, true},
        {"empty", MeshData{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.mesh.isClosed(), c.closed) << c.what;
}

TEST(ModelAsset, LoadsPartsAndCombinesThem) {
    testing_support::TestWorld tw{worldOptions()};
    physics::registerPhysics();
    auto model = tw->assets().load<Model>("models/Tower");
    ASSERT_EQ(model->parts.size(), 3u);
    EXPECT_EQ(model->parts[0].name, "Base");
    EXPECT_EQ(model->parts[0].color, Color(0.4f, 0.4f, 0.4f, 1.f));
    EXPECT_EQ(model->parts[1].primitive, PrimitiveType::Cylinder);
    EXPECT_EQ(model->parts[1].material, "materials/Stone");
    EXPECT_FALSE(model->parts[1].color.has_value());
    EXPECT_LT(angle(model->parts[2].rotation, euler(0, 45, 0)), 1e-3f);
    // The same asset is shared.
    EXPECT_EQ(tw->assets().load<Model>("models/Tower"), model);

    // The bounds and volume below cover all parts in the model's own space: it stands on y = 0, is
    // 5.5 high and reaches 2 along x.
    const MeshData m = model->combined();
    Vec3 lo, hi;
    m.bounds(lo, hi);
    EXPECT_NEAR(lo.y, 0.f, 1e-4f);
    EXPECT_NEAR(hi.y, 5.5f, 1e-4f);
    EXPECT_NEAR(hi.x, 2.f, 1e-4f);
    // The sum is signed, so a part turned inside out would take its volume away instead of adding
    // it.
    EXPECT_GT(signedVolume(m), 16.f);
}

TEST(ModelAsset, BadDataFailsAtLoadNamingTheFile) {
    struct Case {
        const char* name;
        const char* json;
        const char* mentions;
    };
    // The last column is a piece of text the error has to contain. For a bad field it is the path
    // with the part's index, such as parts[0].colour, so that the author of the data can find the
    // spot.
    const Case cases[] = {
        {"no parts", R"({})", "parts"},
        {"empty parts", R"({"parts": []})", "empty"},
        {"unknown primitive", R"({"parts": [{"primitive": "blob"}]})", "unknown primitive \"blob\""},
        {"missing primitive", R"({"parts": [{"name": "A"}]})", "missing \"primitive\""},
        {"unknown key", R"({"parts": [{"primitive": "cube", "colour": [1, 0, 0]}]})", "parts[0].colour"},
        {"short vector", R"({"parts": [{"primitive": "cube", "position": [1, 2]}]})", "parts[0].position"},
        {"text in vector", R"({"parts": [{"primitive": "cube", "scale": [1, "2", 1]}]})", "numbers"},
        {"stray top-level key", R"({"parts": [{"primitive": "cube"}], "lod": 2})", "lod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Model::fromJson(nlohmann::json::parse(c.json), "models/Test.json");
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("models/Test.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
    testing_support::TestWorld tw{worldOptions()};
    physics::registerPhysics();
    // Through the asset loader, a file with bad data and a file that does not exist end in the
    // same exception type.
    EXPECT_THROW(tw->assets().load<Model>("models/Broken"), LoadError);
    EXPECT_THROW(tw->assets().load<Model>("models/Missing"), LoadError);
}

class MeshColliderTest : public PhysicsTest {};

TEST_F(MeshColliderTest, CollidesWithTheModelsTriangles) {
    SceneObject* tower = make("Tower", {10, 0, 0});
    auto* mesh = tower->addComponent<MeshCollider>();
    mesh->model = tw->assets().load<Model>("models/Tower");
    // The collider takes part in raycasts only after a step has handed it to the physics world.
    steps(1);
    RaycastHit hit;
    // Down onto the base (top at y = 1, reaching x = 12) and onto the shaft (radius 0.5).
    ASSERT_TRUE(physicsWorld->raycast({11.5f, 10, 0}, vec3::down, hit));
    // The ray comes down at x = 11.5, within the base (up to 12) and clear of the shaft (up to
    // 10.5), so it lands on the base's top.
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_GE(hit.triangleIndex, 0);
    ASSERT_TRUE(physicsWorld->raycast({0, 3, 0}, vec3::right, hit));
    // At height 3 the ray passes over the base and meets the shaft at 10 - 0.5 = 9.5. The shaft is
    // made of flat facets, hence the wider tolerances for point and normal.
    EXPECT_NEAR(hit.point.x, 9.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.f, 0.05f);

    // The same triangles go to the navigation builder, in world space.
    std::vector<Vec3> vertices{Vec3(0.f)};
    std::vector<int> indices;
    // One vertex is already in the list, so the new indices have to be shifted past it. The
    // smallest one must be 1; a 0 would tie a triangle to the foreign vertex.
    mesh->appendWorldTriangles(vertices, indices);
    EXPECT_EQ(indices.size(), mesh->mesh().indices.size());
    EXPECT_EQ(*std::min_element(indices.begin(), indices.end()), 1);
    Vec3 lo, hi;
    mesh->worldBounds(lo, hi);
    // The model reaches 2 to each side and the object stands at x = 10, so the world bounds begin
    // at 8.
    EXPECT_NEAR(lo.x, 8.f, 1e-4f);
    EXPECT_NEAR(hi.y, 5.5f, 1e-4f);
}

TEST_F(MeshColliderTest, APrimitiveNameOrACodeMeshWorksAndNothingSetIsSaid) {
    SceneObject* floor = make("Floor", {0, 0, 0});
    auto* mesh = floor->addComponent<MeshCollider>();
    steps(1);
    EXPECT_TRUE(tw.log().containsSubstring("MeshCollider on 'Floor' has no triangles"));
    // Without triangles there is nothing to hit; the warning above is the only trace of the
    // component.
    EXPECT_FALSE(physicsWorld->raycast({0, 5, 0}, vec3::down));
    mesh->primitive = "plane";
    steps(1);
    // The plane spans -5 to 5, so 4.9 is still on it and 5.1 is past the edge.
    EXPECT_TRUE(physicsWorld->raycast({4.9f, 5, 4.9f}, vec3::down));
    EXPECT_FALSE(physicsWorld->raycast({5.1f, 5, 0}, vec3::down));
    mesh->primitive = "blob";
    steps(1);
    EXPECT_TRUE(tw.log().containsSubstring("unknown primitive \"blob\""));
    // The plane from the previous step has to be gone: an unknown name leaves no shape rather than
    // the last good one.
    EXPECT_FALSE(physicsWorld->raycast({0, 5, 0}, vec3::down));
    // The unknown name is cleared first, which leaves the mesh set in code as the only source of
    // triangles.
    mesh->primitive.clear();
    mesh->setMesh(makePrimitive(PrimitiveType::Cube));
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physicsWorld->raycast({0, 5, 0}, vec3::down, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST_F(MeshColliderTest, ShapesFollowTheObjectsScale) {
    struct Case {
        const char* name;
        Vec3 scale;
        float topY;  // where a ray from above lands
    };
    // The top is half the height, 0.5 times the size of the y scale: 4 gives 2 and -2 gives 1. The
    // mirrored crate must still stop a ray that comes from above.
    const Case cases[] = {{"unit", {1, 1, 1}, 0.5f}, {"tall", {1, 4, 1}, 2.f}, {"mirrored", {1, -2, 1}, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = make("Crate", {0, 0, 0});
        o->transform().setLocalScale(c.scale);
        o->addComponent<MeshCollider>()->primitive = "cube";
        steps(1);
        RaycastHit hit;
        ASSERT_TRUE(physicsWorld->raycast({0, 10, 0}, vec3::down, hit));
        EXPECT_NEAR(hit.point.y, c.topY, 1e-3f);
        // Each crate stands at the origin, so the old one has to go before the next case. If the
        // tall one stayed, the ray for the mirrored crate would stop at 2 instead of 1.
        tw->remove(*o);
        steps(1);
    }
}

}  // namespace
}  // namespace physics_test
