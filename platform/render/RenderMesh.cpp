/*
 * Builds a modelled mesh piece by piece, keeping its bounds, its merged shadow mesh and the
 * serials that tell GPU copies apart in step with each added piece.
 */
#include "platform/render/RenderMesh.h"

#include <atomic>

#include "platform/render/Material.h"

namespace engine::render {
namespace {

std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serial{1};
    return serial++;
}

}  // namespace

void RenderMesh::add(MeshData data, std::shared_ptr<Material> material) {
    if (data.empty()) return;
    Bounds b;
    data.bounds(b.min, b.max);
    bounds.min = pieces.empty() ? b.min : glm::min(bounds.min, b.min);
    bounds.max = pieces.empty() ? b.max : glm::max(bounds.max, b.max);
    if (!material || (!material->transparent && !material->unlit)) {
        // The merged mesh takes a serial only with its first caster; serials start at 1, so 0
        // means none.
        if (mergedSerial == 0) mergedSerial = nextSerial();
        merged.append(data, Mat4(1.f));
    }
    pieces.push_back({std::move(data), std::move(material), nextSerial()});
}

std::size_t RenderMesh::triangleCount() const {
    std::size_t n = 0;
    for (const Piece& p : pieces) n += p.data.triangleCount();
    return n;
}

}  // namespace engine::render
