/*
 * Turns the bytes of a binary glTF into a GltfScene with images, materials, meshes, nodes and
 * animations, mirrored along X. fromGlb drives it: tinygltf parses the bytes, with the callbacks
 * here decoding pictures and refusing outside files, then the helpers convert the parsed model
 * part by part. Numeric data goes through one AccessorReader, which checks ranges before it reads.
 * Images and meshes keep their order from the file, so indices stored in materials and nodes stay
 * valid. Malformed data ends in a LoadError that starts with the file name, while some optional
 * links that lead nowhere become -1 or are skipped.
 */
#include "platform/data/GltfScene.h"

#include <algorithm>
#include <cstring>
#include <fstream>  // tiny_gltf.h writes files even with TINYGLTF_NO_FS but does not include this
#include <limits>

#include <glm/gtx/matrix_decompose.hpp>

// The image decoder and the file system are the engine's own: pictures go through Image (with its size
// limit), and a model never reads files beside it, so a .glb is self-contained and safe to load from a
// package or a download.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include "platform/core/LoadError.h"
#include "platform/data/Image.h"

namespace engine {
namespace {

// Being noreturn lets callers use it as the last statement of a branch, such as the default case
// of `component`, without returning a value after it.
[[noreturn]] void fail(const std::string& file, const std::string& what) { throw LoadError(file + ": " + what); }

// The tinygltf image callback. It replaces the encoded bytes with RGBA pixels, and a false return
// reports the picture as failed to the loader.
bool decodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    std::string whyNot;
    // A negative size is clamped to 0 first, because the cast to size_t would turn it into a huge
    // length.
    auto decoded = Image::decodeQuietly(
        std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(std::max(size, 0))), image->name, &whyNot);
    if (!decoded) {
        // Reasons are appended, not assigned, so earlier messages survive. fromGlb strips the
        // trailing line breaks before it shows them.
        if (err) *err += "image " + std::to_string(index) + " " + whyNot + "\n";
        return false;
    }
    // These fields must describe the pixels moved in below: fromGlb copies an image only if it has
    // 4 components, 8 bits and exactly width * height * 4 bytes.
    image->width = decoded->width;
    image->height = decoded->height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(decoded->rgba);
    return true;
}

bool noFile(const std::string&, void*) { return false; }
std::string samePath(const std::string& path, void*) { return path; }
// Reading fails with a message instead of returning empty data, so the text that reaches the user
// names the path the model asked for.
bool readNoFile(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "'" + path + "' is outside the file; a .glb must carry its buffers and images inside\n";
    return false;
}
bool writeNoFile(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

/// Reads accessor elements as floats (or whole numbers for indices), checking every byte it touches.
class AccessorReader {
public:
    // Keeps references only, so the model and the file name must outlive the reader. In fromGlb
    // both last for the whole call.
    AccessorReader(const tinygltf::Model& model, const std::string& file) : m_model(model), m_file(file) {}

    /// `components` floats per element; normalised integer components are scaled to 0..1 or -1..1.
    std::vector<float> floats(int accessorIndex, int wantedType, const char* what) const {
        // Accessor lookup, type check and span come before the first read, so the loop below needs
        // no checks on position.
        const tinygltf::Accessor& a = accessor(accessorIndex, what);
        if (a.type != wantedType) fail(m_file, std::string(what) + " has the wrong element type");
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        std::vector<float> out(a.count * static_cast<std::size_t>(components));
        const auto [data, stride, size] = span(a, what);
        // Output is tightly packed whatever the stride in the file: element i, component c lands
        // at i * components + c. For a VEC3, component 1 of element 2 goes to out[7].
        for (std::size_t i = 0; i < a.count; ++i) {
            const unsigned char* e = data + i * stride;
            for (int c = 0; c < components; ++c) {
                out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
                    component(e + static_cast<std::size_t>(c) * size, a.componentType, a.normalized, what);
            }
        }
        return out;
    }

    // Widens every index to 32 bits and rejects one that is not below `vertexCount`. Later steps,
    // such as computeNormals, index the vertex arrays without checking again.
    std::vector<std::uint32_t> indices(int accessorIndex, std::size_t vertexCount) const {
        const tinygltf::Accessor& a = accessor(accessorIndex, "an index list");
        if (a.type != TINYGLTF_TYPE_SCALAR) fail(m_file, "an index list is not made of scalars");
        const auto [data, stride, size] = span(a, "an index list");
        std::vector<std::uint32_t> out(a.count);
        for (std::size_t i = 0; i < a.count; ++i) {
            const unsigned char* e = data + i * stride;
            std::uint32_t v = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *e; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    // Copied byte by byte through memcpy because the address inside the buffer
                    // need not be aligned for a wider type.
                    std::memcpy(&s, e, 2);
                    v = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, e, 4); break;
                default: fail(m_file, "an index list must be of unsigned bytes, shorts or ints");
            }
            if (v >= vertexCount) {
                fail(m_file,
                     "index " + std::to_string(v) + " points past the " + std::to_string(vertexCount) + " vertices");
            }
            out[i] = v;
        }
        return out;
    }

private:
    // `data` already includes the offsets of both view and accessor, so element i starts at data +
    // i * stride. The memory belongs to the model's buffer.
    struct Span {
        const unsigned char* data;
        std::size_t stride;
        std::size_t componentSize;
    };

    const tinygltf::Accessor& accessor(int index, const char* what) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_model.accessors.size()) {
            fail(m_file, std::string(what) + " names accessor " + std::to_string(index) + ", which does not exist");
        }
        const tinygltf::Accessor& a = m_model.accessors[static_cast<std::size_t>(index)];
        // A sparse accessor keeps replacement values in separate views. Reading just the main view
        // would quietly give wrong numbers, so it is refused.
        if (a.sparse.isSparse)
            fail(m_file, std::string(what) + " uses a sparse accessor, which the game does not read");
        return a;
    }

    // Follows accessor to buffer view to buffer, checking each link before it is used, and returns
    // where the elements lie.
    Span span(const tinygltf::Accessor& a, const char* what) const {
        // glTF lets an accessor omit its view to mean all zeros; here that is an error.
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m_model.bufferViews.size()) {
            fail(m_file, std::string(what) + " has no buffer view");
        }
        const tinygltf::BufferView& view = m_model.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= m_model.buffers.size()) {
            fail(m_file, std::string(what) + "'s buffer view names no buffer");
        }
        const std::vector<unsigned char>& buffer = m_model.buffers[static_cast<std::size_t>(view.buffer)].data;
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (componentSize <= 0 || components <= 0) fail(m_file, std::string(what) + " has an unknown component type");
        const std::size_t element = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
        // A stride of 0 means the elements are packed, so three floats give 4 * 3 = 12 bytes.
        // Interleaved vertex data has a larger stride, and a smaller one is refused because
        // elements would overlap.
        const std::size_t stride = view.byteStride ? view.byteStride : element;
        if (stride < element) fail(m_file, std::string(what) + "'s stride is shorter than one element");
        // Everything the reads touch lies inside the view, and the view inside the buffer.
        const std::size_t need = a.count == 0 ? 0 : a.byteOffset + (a.count - 1) * stride + element;
        // The last element needs only its own size, not a full stride: 10 elements of 12 bytes,
        // stride 16, offset 4 need 4 + 9 * 16 + 12 = 160 bytes. The view's offset is compared
        // first, so the unsigned subtraction after it cannot wrap.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset ||
            need > view.byteLength) {
            fail(m_file, std::string(what) + " reaches past the end of its buffer");
        }
        return {buffer.data() + view.byteOffset + a.byteOffset, stride, static_cast<std::size_t>(componentSize)};
    }

    // Converts one component to float. The normalised flag matters for the integer types only;
    // floats pass through as they are, and unsigned ints are refused.
    float component(const unsigned char* p, int type, bool normalized, const char* what) const {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.f : static_cast<float>(*p);
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto v = static_cast<std::int8_t>(*p);
                // The signed range has one more negative value than positive: -128 / 127 is about
                // -1.008, so it is clamped to -1. The short case does the same for -32768.
                return normalized ? std::max(v / 127.f, -1.f) : static_cast<float>(v);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return normalized ? v / 65535.f : static_cast<float>(v);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, p, 2);
                return normalized ? std::max(v / 32767.f, -1.f) : static_cast<float>(v);
            }
            default: fail(m_file, std::string(what) + " has components the game does not read");
        }
    }

    const tinygltf::Model& m_model;
    const std::string& m_file;
};

// Negating X turns glTF's right-handed coordinates into left-handed ones. Positions, normals,
// translations and rotations must all go through a `mirrored` overload, or parts of a model would
// no longer fit together.
Vec3 mirrored(float x, float y, float z) { return {-x, y, z}; }
// Mirroring X turns a rotation about an axis (ax, ay, az) by angle a into one about (ax, -ay, -az) by -a,
// which for the quaternion is (w, x, -y, -z).
Quat mirrored(const Quat& q) { return Quat(q.w, q.x, -q.y, -q.z); }

// A material names a texture, and the texture names an image, so this takes both steps. It gives
// -1 when either index is missing or out of range, which leaves the material without that picture.
int imageOf(const tinygltf::Model& model, int texture) {
    if (texture < 0 || static_cast<std::size_t>(texture) >= model.textures.size()) return -1;
    const int source = model.textures[static_cast<std::size_t>(texture)].source;
    return source >= 0 && static_cast<std::size_t>(source) < model.images.size() ? source : -1;
}

// Sums the face normals at each vertex and then normalises. The cross product is as long as twice
// the triangle's area, so larger faces weigh more: legs of 2 and 3 add a vector of length 6, legs
// of 1 and 1 a vector of length 1.
void computeNormals(MeshData& mesh) {
    mesh.normals.assign(mesh.positions.size(), Vec3(0.f));
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3& a = mesh.positions[mesh.indices[t]];
        const Vec3 n = glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a);
        for (int k = 0; k < 3; ++k) mesh.normals[mesh.indices[t + static_cast<std::size_t>(k)]] += n;
    }
    // A vertex used by no triangle, or only by triangles without area, has a zero sum. It gets
    // straight up, since normalising zero would give NaN.
    for (Vec3& n : mesh.normals) n = glm::length(n) > 0.f ? glm::normalize(n) : Vec3(0.f, 1.f, 0.f);
}

// Builds one mesh part. POSITION is required and sets the vertex count; normals and texture
// coordinates are optional but must match that count if present.
GltfScene::Primitive readPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& p,
                                   const AccessorReader& read, const std::string& file) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) fail(file, "a mesh primitive is not a triangle list");
    const auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) fail(file, "a mesh primitive has no POSITION");
    GltfScene::Primitive out;
    // A material index outside the file's list becomes -1 instead of failing the load.
    out.material = p.material >= 0 && static_cast<std::size_t>(p.material) < model.materials.size() ? p.material : -1;
    MeshData& mesh = out.mesh;
    const std::vector<float> pos = read.floats(position->second, TINYGLTF_TYPE_VEC3, "POSITION");
    const std::size_t n = pos.size() / 3;
    mesh.positions.reserve(n);
    for (std::size_t i = 0; i < n; ++i) mesh.positions.push_back(mirrored(pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]));
    if (const auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
        const std::vector<float> nor = read.floats(it->second, TINYGLTF_TYPE_VEC3, "NORMAL");
        if (nor.size() != pos.size()) fail(file, "NORMAL and POSITION differ in length");
        for (std::size_t i = 0; i < n; ++i)
            mesh.normals.push_back(mirrored(nor[3 * i], nor[3 * i + 1], nor[3 * i + 2]));
    }
    if (const auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
        const std::vector<float> uv = read.floats(it->second, TINYGLTF_TYPE_VEC2, "TEXCOORD_0");
        if (uv.size() / 2 != n) fail(file, "TEXCOORD_0 and POSITION differ in length");
        for (std::size_t i = 0; i < n; ++i) mesh.uvs.emplace_back(uv[2 * i], uv[2 * i + 1]);
    }
    if (p.indices >= 0) {
        mesh.indices = read.indices(p.indices, n);
    } else {
        // Without an index list the vertices are taken in order, three per triangle. Writing out
        // 0, 1, 2 and so on lets the corner swap and computeNormals treat both kinds alike.
        mesh.indices.resize(n);
        for (std::size_t i = 0; i < n; ++i) mesh.indices[i] = static_cast<std::uint32_t>(i);
    }
    // Must come before the swap below, which touches t + 1 and t + 2 and would run past the end of
    // an incomplete triangle.
    if (mesh.indices.size() % 3 != 0) fail(file, "a triangle list's length is not a multiple of three");
    // The X mirror turns every triangle inside out; swapping two corners turns it back.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    // Has to follow the corner swap: with the old corner order the mirrored positions would give
    // normals pointing inwards.
    if (mesh.normals.empty()) computeNormals(mesh);
    return out;
}

// Fills position, rotation and scale from either form glTF allows. Properties the file leaves out
// keep the defaults of `out`.
void readNodeTransform(const tinygltf::Node& n, GltfScene::Node& out) {
    // A matrix wins over separate properties, even if it cannot be decomposed; then the defaults
    // stay. The 16 numbers are stored column by column, so entries 12 to 14 (c = 3, r = 0 to 2)
    // are the translation.
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = static_cast<float>(n.matrix[static_cast<std::size_t>(c) * 4 + static_cast<std::size_t>(r)]);
        Vec3 scale, translation, skew;
        Vec4 perspective;
        Quat rotation;
        if (glm::decompose(m, scale, rotation, translation, skew, perspective)) {
            out.position = mirrored(translation.x, translation.y, translation.z);
            out.rotation = mirrored(rotation);
            out.scale = scale;
        }
        return;
    }
    if (n.translation.size() == 3) {
        out.position = mirrored(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                static_cast<float>(n.translation[2]));
    }
    if (n.rotation.size() == 4) {
        // glTF stores a quaternion as x, y, z, w, while the constructor takes w first, hence index
        // 3 in front.
        out.rotation =
            mirrored(glm::normalize(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                         static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]))));
    }
    if (n.scale.size() == 3) {
        // Scale is not mirrored: flipping X before and after a scale along the axes cancels out.
        out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
    }
}

// Converts each usable channel to key times plus one Vec4 per key. Values get the same mirroring
// as the node transforms, so the keys fit the pose from readNodeTransform.
GltfScene::Animation readAnimation(const tinygltf::Model& model, const tinygltf::Animation& a,
                                   const AccessorReader& read, const std::string& file) {
    GltfScene::Animation out;
    out.name = a.name;
    for (const tinygltf::AnimationChannel& c : a.channels) {
        // A channel without a valid target node has nothing to move and is skipped, whereas a bad
        // sampler index fails the load.
        if (c.target_node < 0 || static_cast<std::size_t>(c.target_node) >= model.nodes.size()) continue;
        if (c.sampler < 0 || static_cast<std::size_t>(c.sampler) >= a.samplers.size()) {
            fail(file, "animation '" + a.name + "' names a sampler that does not exist");
        }
        GltfScene::Channel ch;
        ch.node = c.target_node;
        int type = TINYGLTF_TYPE_VEC3;
        if (c.target_path == "translation") {
            ch.path = GltfScene::Path::Translation;
        } else if (c.target_path == "rotation") {
            ch.path = GltfScene::Path::Rotation;
            type = TINYGLTF_TYPE_VEC4;
        } else if (c.target_path == "scale") {
            ch.path = GltfScene::Path::Scale;
        } else {
            continue;  // morph weights: the game has no morph targets
        }
        const tinygltf::AnimationSampler& s = a.samplers[static_cast<std::size_t>(c.sampler)];
        ch.step = s.interpolation == "STEP";
        const bool cubic = s.interpolation == "CUBICSPLINE";
        ch.times = read.floats(s.input, TINYGLTF_TYPE_SCALAR, "an animation's key times");
        const std::vector<float> v = read.floats(s.output, type, "an animation's key values");
        const std::size_t width = type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
        // A cubic spline stores three entries per key: in-tangent, value, out-tangent. Two
        // translation keys therefore need 2 * 3 * 3 = 18 floats, but only 6 with the other modes.
        const std::size_t perKey = cubic ? 3 : 1;
        if (v.size() != ch.times.size() * width * perKey) {
            fail(file, "animation '" + a.name + "' has a different number of key times and values");
        }
        for (std::size_t k = 0; k < ch.times.size(); ++k) {
            // Picks the middle entry of a cubic key and drops the tangents. For a cubic rotation,
            // key 2 starts at float (2 * 3 + 1) * 4 = 28.
            const float* e = &v[(k * perKey + (cubic ? 1 : 0)) * width];
            if (ch.path == GltfScene::Path::Rotation) {
                const Quat q = mirrored(glm::normalize(Quat(e[3], e[0], e[1], e[2])));
                // Stored as x, y, z, w, unlike the constructor's order. Translation and scale
                // leave the fourth number at 0.
                ch.values.emplace_back(q.x, q.y, q.z, q.w);
            } else if (ch.path == GltfScene::Path::Translation) {
                ch.values.emplace_back(mirrored(e[0], e[1], e[2]), 0.f);
            } else {
                ch.values.emplace_back(e[0], e[1], e[2], 0.f);
            }
        }
        // Relies on key times increasing, as glTF demands, so the last one is the channel's end.
        // Channels ending at 1.5 and 2 seconds make the length at least 2.
        if (!ch.times.empty()) out.length = std::max(out.length, ch.times.back());
        out.channels.push_back(std::move(ch));
    }
    return out;
}

}  // namespace

// The order of the steps matters: meshes come before nodes, whose mesh index is checked against
// them, and parents are set before the cycle check and the choice of roots.
GltfScene GltfScene::fromGlb(std::span<const std::uint8_t> bytes, const std::string& file) {
    // The loader takes the length as an unsigned int, so a larger size would be cut off by the
    // cast below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) fail(file, "the file is too large");
    tinygltf::TinyGLTF loader;
    // Both sets of callbacks must be in place before loading, since tinygltf calls them while it
    // parses.
    loader.SetImageLoader(&decodeImage, nullptr);
    loader.SetFsCallbacks({&noFile, &samePath, &readNoFile, &writeNoFile, nullptr});
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()))) {
        while (!err.empty() && err.back() == '\n') err.pop_back();
        fail(file, "not a readable glTF binary (" + (err.empty() ? std::string("no reason given") : err) + ")");
    }

    GltfScene scene;
    const AccessorReader read(model, file);
    for (const tinygltf::Image& img : model.images) {
        engine::Texture t;
        t.name = img.name;
        if (img.component == 4 && img.bits == 8 &&
            img.image.size() == static_cast<std::size_t>(img.width) * img.height * 4) {
            t.width = img.width;
            t.height = img.height;
            t.rgba = img.image;
        }
        // Added even when the pixels were not copied, so that scene.images keeps the numbering
        // imageOf returns.
        scene.images.push_back(std::move(t));
    }
    for (const tinygltf::Material& m : model.materials) {
        Material out;
        out.name = m.name;
        const auto& pbr = m.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4) {
            out.baseColor = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                             static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
        }
        out.metallic = static_cast<float>(pbr.metallicFactor);
        out.roughness = static_cast<float>(pbr.roughnessFactor);
        if (m.emissiveFactor.size() == 3) {
            out.emissive = {static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                            static_cast<float>(m.emissiveFactor[2])};
        }
        // KHR_materials_emissive_strength scales the emissive colour past 1 (glowing visors and engines).
        if (const auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end()) {
            const tinygltf::Value& strength = it->second.Get("emissiveStrength");
            // A missing or non-numeric strength leaves the default in place.
            if (strength.IsNumber()) out.emissiveStrength = static_cast<float>(strength.GetNumberAsDouble());
        }
        out.baseColorImage = imageOf(model, pbr.baseColorTexture.index);
        out.metallicRoughnessImage = imageOf(model, pbr.metallicRoughnessTexture.index);
        out.normalImage = imageOf(model, m.normalTexture.index);
        out.normalScale = static_cast<float>(m.normalTexture.scale);
        out.occlusionImage = imageOf(model, m.occlusionTexture.index);
        out.occlusionStrength = static_cast<float>(m.occlusionTexture.strength);
        out.emissiveImage = imageOf(model, m.emissiveTexture.index);
        out.doubleSided = m.doubleSided;
        out.blend = m.alphaMode == "BLEND";
        // Only MASK materials set the cutoff, and a cutoff of 0 in the file is raised to 0.001, so
        // it stays above zero.
        if (m.alphaMode == "MASK") out.alphaCutoff = std::max(static_cast<float>(m.alphaCutoff), 1e-3f);
        scene.materials.push_back(std::move(out));
    }
    for (const tinygltf::Mesh& m : model.meshes) {
        Mesh out;
        out.name = m.name;
        for (const tinygltf::Primitive& p : m.primitives) out.primitives.push_back(readPrimitive(model, p, read, file));
        scene.meshes.push_back(std::move(out));
    }
    // Sized up front because a node may name a child further down the list, whose `parent` is
    // written before its own turn. It also keeps the reference `out` valid.
    scene.nodes.resize(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const tinygltf::Node& n = model.nodes[i];
        Node& out = scene.nodes[i];
        // Unnamed nodes get a name from their index, such as "Node5", so findNode and pathOf have
        // something to work with.
        out.name = n.name.empty() ? "Node" + std::to_string(i) : n.name;
        out.mesh = n.mesh >= 0 && static_cast<std::size_t>(n.mesh) < scene.meshes.size() ? n.mesh : -1;
        readNodeTransform(n, out);
        for (int c : n.children) {
            if (c < 0 || static_cast<std::size_t>(c) >= model.nodes.size() || static_cast<std::size_t>(c) == i) {
                fail(file, "node '" + out.name + "' names a child that does not exist");
            }
            // Also catches a child listed twice by the same node, because its parent is already
            // set the second time.
            if (scene.nodes[static_cast<std::size_t>(c)].parent >= 0) {
                fail(file, "node " + std::to_string(c) + " has two parents");
            }
            scene.nodes[static_cast<std::size_t>(c)].parent = static_cast<int>(i);
            out.children.push_back(c);
        }
    }
    // A node that is its own ancestor would make every walk of the tree endless.
    for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
        int at = scene.nodes[i].parent;
        for (std::size_t steps = 0; at >= 0; ++steps) {
            // A chain without a cycle visits each node at most once, so taking more steps than
            // there are nodes proves a loop. With 3 nodes, the walk fails when `steps` reaches 4.
            if (steps > scene.nodes.size()) fail(file, "the node tree has a cycle through node " + std::to_string(i));
            at = scene.nodes[static_cast<std::size_t>(at)].parent;
        }
    }
    // Without a default scene the first one is used. If that index does not exist either, every
    // node without a parent becomes a root.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (static_cast<std::size_t>(sceneIndex) < model.scenes.size()) {
        for (int r : model.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
            // A listed root that has a parent is left out; it is already reached through that
            // parent and would otherwise appear twice.
            if (r >= 0 && static_cast<std::size_t>(r) < scene.nodes.size() &&
                scene.nodes[static_cast<std::size_t>(r)].parent < 0) {
                scene.roots.push_back(r);
            }
        }
    } else {
        for (std::size_t i = 0; i < scene.nodes.size(); ++i)
            if (scene.nodes[i].parent < 0) scene.roots.push_back(static_cast<int>(i));
    }
    for (const tinygltf::Animation& a : model.animations)
        scene.animations.push_back(readAnimation(model, a, read, file));
    return scene;
}

// Gives the first exact match in file order, as glTF names may repeat, or -1 when there is none.
int GltfScene::findNode(const std::string& name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// Climbs from the node to its root, putting each name in front: "Barrel", then "Turret/Barrel",
// then "Tank/Turret/Barrel". A negative index gives an empty path. The walk ends because fromGlb
// refuses cycles.
std::string GltfScene::pathOf(int node) const {
    std::string path;
    for (int at = node; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent) {
        const std::string& name = nodes[static_cast<std::size_t>(at)].name;
        if (path.empty()) path = name;
        else path.insert(0, 1, '/').insert(0, name);
    }
    return path;
}

// Counts per node, not per mesh: a mesh of 100 triangles used by two nodes adds 200. Nodes outside
// the chosen scene's roots count too.
std::size_t GltfScene::triangleCount() const {
    std::size_t total = 0;
    for (const Node& n : nodes) {
        if (n.mesh < 0) continue;
        for (const Primitive& p : meshes[static_cast<std::size_t>(n.mesh)].primitives) total += p.mesh.triangleCount();
    }
    return total;
}

}  // namespace engine
