#include "platform/data/MeshData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>

namespace engine {

void MeshData::append(const MeshData& other, const Mat4& transform) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring scale turns every triangle inside out; swapping two corners keeps the
    // outward-facing rule that renderers and mesh colliders rely on.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;

    positions.reserve(positions.size() + other.positions.size());
    for (const Vec3& p : other.positions) positions.emplace_back(transform * Vec4(p, 1.f));
    // Keep the attribute arrays parallel to positions even when only one side has them.
    if (!other.normals.empty() || !normals.empty()) {
        normals.resize(base, vec3::up);
        for (std::size_t i = 0; i < other.positions.size(); ++i) {
            normals.push_back(i < other.normals.size() ? normalizedOrZero(normalMatrix * other.normals[i]) : vec3::up);
        }
    }
    if (!other.uvs.empty() || !uvs.empty()) {
        uvs.resize(base, Vec2(0.f));
        for (std::size_t i = 0; i < other.positions.size(); ++i) {
            uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.f));
        }
    }
    indices.reserve(indices.size() + other.indices.size());
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        const std::uint32_t a = other.indices[t] + base;
        const std::uint32_t b = other.indices[t + 1] + base;
        const std::uint32_t c = other.indices[t + 2] + base;
        indices.push_back(a);
        indices.push_back(mirrored ? c : b);
        indices.push_back(mirrored ? b : c);
    }
}

// An empty mesh gives a zero-sized box at the origin.
void MeshData::bounds(Vec3& minCorner, Vec3& maxCorner) const {
    if (positions.empty()) {
        minCorner = maxCorner = vec3::zero;
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
    // lies away from it.
    minCorner = maxCorner = positions.front();
    for (const Vec3& p : positions) {
        minCorner = glm::min(minCorner, p);
        maxCorner = glm::max(maxCorner, p);
    }
}

namespace {

constexpr float kPi = glm::pi<float>();
constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 16;     // pole to pole; even, so capsules split at the equator

// Collects one mesh. Vertices go in through `vertex`, which keeps the three attribute arrays
// equally long and returns the new index; callers count on consecutive calls giving consecutive
// indices.
struct Builder {
    MeshData mesh;

    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }

    // Emits the triangle facing along its vertex normals; collapsed triangles (at the poles of a
    // sphere or the apex of a cone) are dropped, since they only cost draw time and break
    // mesh-collider normals.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3& pa = mesh.positions[a];
        const Vec3& pb = mesh.positions[b];
        const Vec3& pc = mesh.positions[c];
        const Vec3 n = glm::cross(pb - pa, pc - pa);
        // The cross product is twice the triangle's area long and is squared here, so the cut-off
        // is an area of about 5e-7.
        if (glm::dot(n, n) < 1e-12f) return;
        // Only the sign of the dot product matters, so the summed normals need no normalizing.
        const Vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (glm::dot(n, outward) < 0.f) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    // Corners must follow the outline, since the split runs along a-c. Where two corners coincide
    // at a pole, one half is dropped and the other still fills the gap.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // Connects consecutive rings of (segments + 1) vertices each, starting at `first`.
    void stitchRings(std::uint32_t first, int ringCount) {
        // The extra vertex repeats the ring's first position with u = 1, so the texture does not
        // run backwards across the seam.
        const std::uint32_t stride = kSegments + 1;
        for (int r = 0; r + 1 < ringCount; ++r) {
            for (int s = 0; s < kSegments; ++s) {
                // With first = 0, r = 1 and s = 2, a is 27 and the quad is 27, 28, 53, 52.
                const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
                quad(a, a + 1, a + stride + 1, a + stride);
            }
        }
    }

    // A flat disc at height y, facing up or down.
    void disc(float y, float radius, bool facingUp) {
        const Vec3 n = facingUp ? vec3::up : vec3::down;
        const std::uint32_t centre = vertex({0.f, y, 0.f}, n, {0.5f, 0.5f});
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.f * kPi * static_cast<float>(s) / kSegments;
            const float x = std::sin(phi), z = std::cos(phi);
            vertex({x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
        }
        // The rim follows the centre directly, so the last triangle (s = 23) uses centre + 24 and
        // centre + 25, the repeated first rim point.
        for (int s = 0; s < kSegments; ++s) {
            triangle(centre, centre + 1 + static_cast<std::uint32_t>(s), centre + 2 + static_cast<std::uint32_t>(s));
        }
    }

    // One latitude ring of a sphere of `radius`, with its centre raised by `yOffset`.
    void latitude(float theta, float radius, float yOffset, float v) {
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.f * kPi * static_cast<float>(s) / kSegments;
            const Vec3 n{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
            vertex(n * radius + Vec3(0.f, yOffset, 0.f), n, {static_cast<float>(s) / kSegments, v});
        }
    }
};

// A unit cube with four vertices of its own per face, 24 in all, because shared corners could not
// hold three different flat normals.
MeshData cube() {
    Builder b;
    struct Face {
        Vec3 n, u, v;
    };
    // Texture axes as a viewer outside the face sees them: u to the right, v up (world up on the
    // sides, +Z on the top and bottom, as on the plane). `triangle` fixes the winding.
    const std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    }};
    for (const Face& f : faces) {
        const Vec3 c = f.n * 0.5f;
        const std::uint32_t a = b.vertex(c - 0.5f * f.u - 0.5f * f.v, f.n, {0, 0});
        b.vertex(c + 0.5f * f.u - 0.5f * f.v, f.n, {1, 0});
        b.vertex(c + 0.5f * f.u + 0.5f * f.v, f.n, {1, 1});
        b.vertex(c - 0.5f * f.u + 0.5f * f.v, f.n, {0, 1});
        b.quad(a, a + 1, a + 2, a + 3);
    }
    // A member is not moved implicitly on return, so without std::move the arrays would be copied.
    return std::move(b.mesh);
}

// Stacks 17 rings from the top pole down, with v falling from 1 to 0; radius 0.5.
MeshData sphere() {
    Builder b;
    for (int r = 0; r <= kRings; ++r) {
        b.latitude(kPi * static_cast<float>(r) / kRings, 0.5f, 0.f, 1.f - static_cast<float>(r) / kRings);
    }
    b.stitchRings(0, kRings + 1);
    return std::move(b.mesh);
}

MeshData capsule() {
    // Two hemispheres 1 apart; the band between the two equator rings is the straight side.
    Builder b;
    const int half = kRings / 2;
    int ringCount = 0;
    for (int r = 0; r <= half; ++r, ++ringCount) {
        b.latitude(kPi * static_cast<float>(r) / kRings, 0.5f, 0.5f, 1.f - 0.25f * static_cast<float>(r) / half);
    }
    for (int r = half; r <= kRings; ++r, ++ringCount) {
        b.latitude(kPi * static_cast<float>(r) / kRings, 0.5f, -0.5f,
                   0.25f - 0.25f * static_cast<float>(r - half) / half);
    }
    b.stitchRings(0, ringCount);
    return std::move(b.mesh);
}

// Height 2, radius 0.5. The discs bring their own rim vertices, so the caps keep vertical normals
// beside the side's horizontal ones and the edge stays sharp.
MeshData cylinder() {
    Builder b;
    for (int ring = 0; ring < 2; ++ring) {
        const float y = ring == 0 ? 1.f : -1.f;
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.f * kPi * static_cast<float>(s) / kSegments;
            const Vec3 n{std::sin(phi), 0.f, std::cos(phi)};
            b.vertex({n.x * 0.5f, y, n.z * 0.5f}, n, {static_cast<float>(s) / kSegments, ring == 0 ? 1.f : 0.f});
        }
    }
    b.stitchRings(0, 2);
    b.disc(1.f, 0.5f, true);
    b.disc(-1.f, 0.5f, false);
    return std::move(b.mesh);
}

MeshData cone() {
    Builder b;
    constexpr float kHeight = 1.f, kRadius = 0.5f;
    // Length of the slanted side, about 1.118. Dividing by it makes the normal a unit vector at
    // right angles to the side: about 0.894 outward and 0.447 up.
    const float slope = std::sqrt(kHeight * kHeight + kRadius * kRadius);
    for (int s = 0; s < kSegments; ++s) {
        // The apex is repeated per side so each face keeps its own smooth normal.
        const float phi0 = 2.f * kPi * static_cast<float>(s) / kSegments;
        const float phi1 = 2.f * kPi * static_cast<float>(s + 1) / kSegments;
        const float phiMid = 0.5f * (phi0 + phi1);
        auto normal = [&](float phi) {
            return Vec3{std::sin(phi) * kHeight / slope, kRadius / slope, std::cos(phi) * kHeight / slope};
        };
        const float u0 = static_cast<float>(s) / kSegments, u1 = static_cast<float>(s + 1) / kSegments;
        const std::uint32_t apex = b.vertex({0.f, 0.5f, 0.f}, normal(phiMid), {0.5f * (u0 + u1), 1.f});
        const std::uint32_t e0 =
            b.vertex({std::sin(phi0) * kRadius, -0.5f, std::cos(phi0) * kRadius}, normal(phi0), {u0, 0.f});
        const std::uint32_t e1 =
            b.vertex({std::sin(phi1) * kRadius, -0.5f, std::cos(phi1) * kRadius}, normal(phi1), {u1, 0.f});
        b.triangle(apex, e0, e1);
    }
    b.disc(-0.5f, kRadius, false);
    return std::move(b.mesh);
}

// A 10 x 10 square of 100 cells, facing up only; its 121 vertices are shared between cells since
// they all have the same normal.
MeshData plane() {
    Builder b;
    constexpr int kCells = 10;
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            const float u = static_cast<float>(x) / kCells, v = static_cast<float>(z) / kCells;
            b.vertex({10.f * u - 5.f, 0.f, 10.f * v - 5.f}, vec3::up, {u, v});
        }
    }
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            // Each row holds 11 vertices: z = 1, x = 2 gives a = 13 and the quad 13, 14, 25, 24.
            const auto a = static_cast<std::uint32_t>(z * (kCells + 1) + x);
            b.quad(a, a + 1, a + kCells + 2, a + kCells + 1);
        }
    }
    return std::move(b.mesh);
}

// The order must match the values of PrimitiveType, as the functions below cast between index and
// type. Names must be lower case, because only the caller's text is lowered before comparing.
constexpr std::array<std::string_view, 6> kNames{"cube", "sphere", "cylinder", "cone", "capsule", "plane"};

}  // namespace

bool MeshData::isClosed() const {
    if (indices.empty()) return false;
    // Corners welded on a 0.1 mm grid: split vertices (a cube's faces, a seam) are one corner.
    std::map<std::array<long long, 3>, std::uint32_t> corners;
    std::vector<std::uint32_t> welded(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vec3& p = positions[i];
        const std::array<long long, 3> key = {std::llround(p.x * 1e4), std::llround(p.y * 1e4),
                                              std::llround(p.z * 1e4)};
        welded[i] = corners.emplace(key, static_cast<std::uint32_t>(corners.size())).first->second;
    }
    // Each directed edge counts +1, its reverse -1: closed when every undirected edge sums to 0.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t ia = indices[t + static_cast<std::size_t>(e)],
                                ib = indices[t + static_cast<std::size_t>((e + 1) % 3)];
            if (ia >= welded.size() || ib >= welded.size()) return false;
            const std::uint32_t a = welded[ia], b = welded[ib];
            if (a == b) continue;  // a degenerate edge bounds nothing
            if (a < b) ++edges[{a, b}];
            else --edges[{b, a}];
        }
    }
    return std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 0; });
}

MeshData makePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return cube();
        case PrimitiveType::Sphere: return sphere();
        case PrimitiveType::Cylinder: return cylinder();
        case PrimitiveType::Cone: return cone();
        case PrimitiveType::Capsule: return capsule();
        case PrimitiveType::Plane: return plane();
    }
    // Reached only by a value outside the listed cases.
    return cube();
}

bool primitiveFromName(std::string_view name, PrimitiveType& type) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string_view candidate = kNames[i];
        if (candidate.size() != name.size()) continue;
        const bool same = std::equal(candidate.begin(), candidate.end(), name.begin(),
                                     [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
        if (same) {
            type = static_cast<PrimitiveType>(i);
            return true;
        }
    }
    return false;
}

std::string_view primitiveName(PrimitiveType type) {
    const auto i = static_cast<std::size_t>(type);
    // A negative value turns into a huge index here, so it also falls back to "cube", in line with
    // makePrimitive.
    return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace engine
