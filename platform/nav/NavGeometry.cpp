/*
 * Grows an indexed triangle list block by block, measures its extent and condenses it, together
 * with the build settings, into one 64-bit key. append keeps the index and area lists in step with
 * the vertices; hash then feeds all three through one running hash object. The key depends on
 * order, so the same surface listed in another triangle order gets another key.
 */
#include "platform/nav/NavGeometry.h"

#include <algorithm>
#include <cstring>

namespace engine::nav {
namespace {

// Bumped whenever the build pipeline changes in a way that changes its output for the same input.
constexpr std::uint32_t kBuildVersion = 1;

class Fnv1a {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_hash ^= p[i];
            m_hash *= 1099511628211ull;
        }
    }
    // Hashes the raw bytes of v, so T must have no padding, whose content would be arbitrary.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof(T));
    }
    std::uint64_t result() const { return m_hash; }

private:
    std::uint64_t m_hash = 14695981039346656037ull;
};

}  // namespace

void NavGeometry::clear() {
    vertices.clear();
    indices.clear();
    areas.clear();
}

void NavGeometry::append(const std::vector<Vec3>& v, const std::vector<int>& idx, std::uint8_t area) {
    const int base = static_cast<int>(vertices.size());
    const std::size_t trianglesBefore = triangleCount();
    vertices.insert(vertices.end(), v.begin(), v.end());
    indices.reserve(indices.size() + idx.size());
    // Incoming indices count from their own block's first vertex, so they shift by the number
    // already stored.
    for (int i : idx) indices.push_back(base + i);
    // The list stays empty while only area 0 is appended. With 2 triangles and no list, appending
    // 3 of area 4 first pads to 0, 0 and then gives 0, 0, 4, 4, 4.
    if (!areas.empty() || area != 0) {
        areas.resize(trianglesBefore, 0);
        areas.resize(triangleCount(), area);
    }
}

void NavGeometry::bounds(Vec3& minCorner, Vec3& maxCorner) const {
    if (vertices.empty()) {
        minCorner = maxCorner = Vec3(0.f);
        return;
    }
    minCorner = maxCorner = vertices.front();
    for (const Vec3& p : vertices) {
        minCorner = glm::min(minCorner, p);
        maxCorner = glm::max(maxCorner, p);
    }
}

std::uint64_t NavGeometry::hash(const NavBuildSettings& s) const {
    Fnv1a h;
    h.value(kBuildVersion);
    h.value(s.cellSize);
    h.value(s.cellHeight);
    h.value(s.agentRadius);
    h.value(s.agentHeight);
    h.value(s.agentMaxClimb);
    h.value(s.agentMaxSlope);
    h.value(s.tileSize);
    h.value(s.minRegionSize);
    h.value(s.mergeRegionSize);
    h.value(s.maxEdgeLength);
    h.value(s.maxSimplificationError);
    h.value(s.detailSampleDistance);
    h.value(s.detailSampleMaxError);
    h.value(vertices.size());
    for (const Vec3& p : vertices) {
        // -0 and +0 describe the same point; hash them alike.
        for (int k = 0; k < 3; ++k) h.value(p[k] == 0.f ? 0.f : p[k]);
    }
    h.value(indices.size());
    if (!indices.empty()) h.bytes(indices.data(), indices.size() * sizeof(int));
    // areaOf answers 0 without a list, so an empty list and one of all zeros give the same key.
    for (std::size_t t = 0; t < triangleCount(); ++t) h.value(areaOf(t));
    return h.result();
}

}  // namespace engine::nav
