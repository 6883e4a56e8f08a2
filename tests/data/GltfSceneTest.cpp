// Reading glTF binaries: the Blender-made fixture lands in the game's axes with its parts, materials and
// animation; damaged or hostile files fail the load with a message instead of reading out of bounds.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/core/LoadError.h"
#include "platform/data/GltfScene.h"

namespace {

using engine::GltfScene;
using engine::Vec3;

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// vector, with no failure reported here.
std::vector<std::uint8_t> readFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(VELSTRAND_FIXTURES_DIR) / "data" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The byte vector dies on return, so the scene must own all it read from it. Each test parses the
// fixture afresh.
GltfScene hinge() {
    const auto bytes = readFixture("Hinge.glb");
    return GltfScene::fromGlb(bytes, "Hinge.glb");
}

// Finds a node by name and records a failure when the index is negative, then falls back to node 0
// so that the test can go on; at() throws if the scene has no nodes. The reference points into s,
// which must outlive it.
const GltfScene::Node& node(const GltfScene& s, const std::string& name) {
    const int i = s.findNode(name);
    EXPECT_GE(i, 0) << name;
    return s.nodes.at(static_cast<std::size_t>(i < 0 ? 0 : i));
}

TEST(GltfSceneTest, FixturePartsLandInTheGameAxesWithTheirTree) {
    const GltfScene s = hinge();
    EXPECT_EQ(s.pathOf(s.findNode("Tip")), "Arm/Tip");
    ASSERT_EQ(s.roots.size(), 2u);
    // The script put the arm on the model's right, which is +x in the game and -x in glTF.
    EXPECT_NEAR(node(s, "Arm").position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(node(s, "Arm").position.y, 0.5f, 1e-5f);
    EXPECT_NEAR(node(s, "Tip").position.y, 1.0f, 1e-5f);

    // mesh is an index into s.meshes. A negative one would become a huge size_t in the cast, and
    // at() would throw instead of reading out of range.
    const GltfScene::Mesh& base = s.meshes.at(static_cast<std::size_t>(node(s, "Base").mesh));
    ASSERT_EQ(base.primitives.size(), 1u);
    Vec3 lo, hi;
    base.primitives[0].mesh.bounds(lo, hi);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], Vec3(-0.5f, 0.f, -1.f)[a], 1e-5f) << a;
        EXPECT_NEAR(hi[a], Vec3(0.5f, 0.5f, 1.f)[a], 1e-5f) << a;
    }
    EXPECT_EQ(s.triangleCount(), 36u);
}

// Negating x turns every triangle inside out, so the winding has to be reversed as well. The
// result is checked twice, against the stored normals and against the shape itself, as normals
// that were flipped along with the faces would pass the first check alone.
TEST(GltfSceneTest, TrianglesFaceOutwardAlongTheirNormalsAfterTheMirror) {
    const GltfScene s = hinge();
    int checked = 0;
    for (const GltfScene::Mesh& m : s.meshes) {
        for (const GltfScene::Primitive& p : m.primitives) {
            const engine::MeshData& d = p.mesh;
            // Normals are looked up by position index below, so a shorter list must end the test
            // here.
            ASSERT_EQ(d.normals.size(), d.positions.size());
            ASSERT_EQ(d.uvs.size(), d.positions.size());
            for (std::size_t t = 0; t < d.indices.size(); t += 3) {
                const Vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                           c = d.positions[d.indices[t + 2]];
                // The cross product of two edges points to the side set by the index order. A
                // triangle without area gives zero and fails the strict comparison.
                const Vec3 face = glm::cross(b - a, c - a);
                EXPECT_GT(glm::dot(face, d.normals[d.indices[t]]), 0.f) << m.name << " triangle " << t / 3;
                // And outward from the box's centre (every fixture shape is a convex box).
                Vec3 lo, hi;
                d.bounds(lo, hi);
                EXPECT_GT(glm::dot(face, (a + b + c) / 3.f - (lo + hi) * 0.5f), 0.f) << m.name;
                ++checked;
            }
        }
    }
    // Keeps the test from passing on an empty scene, where the loops would check nothing; 36 is
    // three boxes of 12 triangles.
    EXPECT_EQ(checked, 36);
}

TEST(GltfSceneTest, MaterialsKeepTheirMetallicRoughnessTerms) {
    const GltfScene s = hinge();
    ASSERT_EQ(s.materials.size(), 3u);
    const auto& steel = s.materials[0];
    EXPECT_EQ(steel.name, "Steel");
    EXPECT_NEAR(steel.metallic, 0.9f, 1e-5f);
    EXPECT_NEAR(steel.roughness, 0.3f, 1e-5f);
    EXPECT_NEAR(steel.baseColor.b, 0.55f, 1e-5f);
    EXPECT_FALSE(steel.doubleSided);
    const auto& lamp = s.materials[2];
    EXPECT_EQ(lamp.name, "Lamp");
    EXPECT_NEAR(lamp.emissive.g, 0.6f, 1e-4f);
    EXPECT_NEAR(lamp.emissiveStrength, 4.f, 1e-4f);
    EXPECT_FLOAT_EQ(steel.emissiveStrength, 1.f);
    const GltfScene::Mesh& arm = s.meshes.at(static_cast<std::size_t>(node(s, "Arm").mesh));
    // A glTF primitive has at most one material, so an arm with two materials arrives as two
    // primitives of one mesh.
    ASSERT_EQ(arm.primitives.size(), 2u);
    EXPECT_EQ(s.materials.at(static_cast<std::size_t>(arm.primitives[0].material)).name, "Red");
    EXPECT_EQ(s.materials.at(static_cast<std::size_t>(arm.primitives[1].material)).name, "Lamp");
}

TEST(GltfSceneTest, AnimationKeysComeInTheGameAxes) {
    const GltfScene s = hinge();
    ASSERT_EQ(s.animations.size(), 1u);
    const GltfScene::Animation& swing = s.animations[0];
    EXPECT_EQ(swing.name, "Swing");
    EXPECT_NEAR(swing.length, 1.f, 1e-4f);
    ASSERT_EQ(swing.channels.size(), 2u);
    for (const GltfScene::Channel& c : swing.channels) {
        EXPECT_EQ(c.node, s.findNode("Arm"));
        ASSERT_FALSE(c.values.empty());
        // The last key gives the end pose. Rotations are held as x, y, z, w, while the Quat
        // constructor takes w first.
        const engine::Vec4 last = c.values.back();
        if (c.path == GltfScene::Path::Rotation) {
            // 90 degrees about the forward axis as the script said it in the game's axes: the arm's
            // up direction ends pointing to -x.
            const engine::Quat q(last.w, last.x, last.y, last.z);
            const Vec3 up = q * Vec3(0.f, 1.f, 0.f);
            EXPECT_NEAR(up.x, -1.f, 1e-3f);
            EXPECT_NEAR(up.y, 0.f, 1e-3f);
            const engine::Quat expected = engine::euler(0.f, 0.f, 90.f);
            EXPECT_LT(engine::angle(q, expected), 1.f);
        } else {
            EXPECT_EQ(c.path, GltfScene::Path::Translation);
            // The arm rests at y = 0.5, so the movement ends 0.25 higher, with the mirrored x
            // still at 0.5.
            EXPECT_NEAR(last.x, 0.5f, 1e-4f);
            EXPECT_NEAR(last.y, 0.75f, 1e-4f);
        }
    }
}

// A one-triangle glTF binary built here, so each case can break one thing.
std::vector<std::uint8_t> glb(const std::function<void(nlohmann::json&)>& edit) {
    // 9 floats take bytes 0 to 35, 3 indices of 2 bytes take 36 to 41, and 2 zero bytes bring the
    // length to a multiple of 4.
    std::vector<std::uint8_t> bin(44, 0);
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::memcpy(bin.data(), positions, sizeof(positions));
    const std::uint16_t indices[3] = {0, 1, 2};
    std::memcpy(bin.data() + 36, indices, sizeof(indices));
    nlohmann::json j = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", "Tri"}, {"mesh", 0}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}}}}}}},
        {"accessors",
         {{{"bufferView", 0},
           {"componentType", 5126},
           {"count", 3},
           {"type", "VEC3"},
           {"min", {0, 0, 0}},
           {"max", {1, 1, 0}}},
          {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
          {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
        {"buffers", {{{"byteLength", 44}}}},
    };
    // The edit comes before the text is dumped and measured, so the chunk lengths still fit and a
    // case breaks just what it changed.
    edit(j);
    // The text is padded with spaces because a chunk must end on a 4-byte boundary; its size goes
    // into the headers after that.
    std::string text = j.dump();
    while (text.size() % 4) text += ' ';
    std::string out = "glTF";
    // Writes the low byte first whatever the host's byte order, so 12 becomes 0C 00 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFFu);
    };
    u32(2);
    // The whole length: 12 bytes of file header and 8 before each of the two chunks, so the
    // 44-byte buffer makes it 72 plus the text.
    u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    u32(static_cast<std::uint32_t>(text.size()));
    u32(0x4E4F534A);  // JSON
    out += text;
    u32(static_cast<std::uint32_t>(bin.size()));
    u32(0x004E4942);  // BIN
    out.append(reinterpret_cast<const char*>(bin.data()), bin.size());
    return {out.begin(), out.end()};
}

TEST(GltfSceneTest, AWellFormedTriangleReadsWithComputedNormals) {
    const GltfScene s = GltfScene::fromGlb(glb([](nlohmann::json&) {}), "tri.glb");
    ASSERT_EQ(s.meshes.size(), 1u);
    const engine::MeshData& m = s.meshes[0].primitives[0].mesh;
    ASSERT_EQ(m.triangleCount(), 1u);
    EXPECT_FLOAT_EQ(m.positions[1].x, -1.f);  // mirrored
    // No NORMAL in the file: normals follow the winding. The triangle faces +z in glTF, and mirroring x
    // keeps it facing +z.
    ASSERT_EQ(m.normals.size(), 3u);
    EXPECT_NEAR(m.normals[0].z, 1.f, 1e-5f);
    // In the file's order the mirrored corners (0,0,0), (-1,0,0), (0,1,0) give a cross product
    // with z = -1; only a reversed winding gives +1.
    const Vec3 face = glm::cross(m.positions[m.indices[1]] - m.positions[m.indices[0]],
                                 m.positions[m.indices[2]] - m.positions[m.indices[0]]);
    EXPECT_GT(face.z, 0.f);
}

TEST(GltfSceneTest, DamagedFilesFailTheLoadSayingWhy) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"index past the vertices",
         [](nlohmann::json& j) {
             // Two vertices remain for the indices 0, 1 and 2, so index 2 is out of range. The max
             // is lowered to match them, which leaves the index as the only error.
             j["accessors"][0]["count"] = 2;
             j["accessors"][0]["max"] = {1, 0, 0};
         },
         "points past the 2 vertices"},
        {"accessor past its view", [](nlohmann::json& j) { j["accessors"][1]["count"] = 30; }, "reaches past the end"},
        {"view past the buffer", [](nlohmann::json& j) { j["bufferViews"][1]["byteLength"] = 400; }, ""},
        {"accessor that does not exist", [](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["indices"] = 9; }, ""},
        {"line strip", [](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["mode"] = 3; }, "not a triangle list"},
        {"node that is its own child", [](nlohmann::json& j) { j["nodes"][0]["children"] = {0}; }, ""},
        {"two nodes that are each other's child",
         [](nlohmann::json& j) {
             j["nodes"][0]["children"] = {1};
             j["nodes"].push_back({{"name", "B"}, {"children", {0}}});
         },
         ""},
        {"buffer in a file beside it", [](nlohmann::json& j) { j["buffers"][0]["uri"] = "../../etc/passwd"; }, ""},
        {"float indices",
         [](nlohmann::json& j) {
             // One 4-byte float still fits the 6-byte view, so the type is wrong and not the size.
             j["accessors"][1]["componentType"] = 5126;
             j["accessors"][1]["count"] = 1;
         },
         ""},
    };
    for (const Case& c : cases) {
        try {
            GltfScene::fromGlb(glb(c.edit), "bad.glb");
            // Non-fatal, so the cases after it still run.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const engine::LoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("bad.glb"), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
        }
    }
    const std::string notGlb = "this is not a model";
    EXPECT_THROW(
        GltfScene::fromGlb(std::span(reinterpret_cast<const std::uint8_t*>(notGlb.data()), notGlb.size()), "x.glb"),
        engine::LoadError);
    auto truncated = readFixture("Hinge.glb");
    // The header keeps stating the full length with half the bytes behind it.
    truncated.resize(truncated.size() / 2);
    EXPECT_THROW(GltfScene::fromGlb(truncated, "half.glb"), engine::LoadError);
}

}  // namespace
