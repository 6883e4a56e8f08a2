#include "platform/ui/UiDrawList.h"

#include <algorithm>

namespace engine::ui {

namespace {

bool overlaps(const UiQuad& a, const UiQuad& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

void UiDrawList::drawOrder(std::vector<std::uint32_t>& order, std::vector<int>& layer) const {
    const std::size_t n = quads.size();
    order.resize(n);
    layer.resize(n);
    // A quad's layer is the lowest that still draws it after every earlier quad it overlaps: the same
    // layer as one of the same texture (that batch keeps list order inside), one above any other.
    for (std::size_t i = 0; i < n; ++i) {
        int at = 0;
        for (std::size_t j = 0; j < i; ++j) {
            if (layer[j] + 1 <= at || !overlaps(quads[i], quads[j])) continue;
            at = std::max(at, layer[j] + (quads[j].texture == quads[i].texture ? 0 : 1));
        }
        layer[i] = at;
    }
    // Layer by layer, list order inside each (no sort, so no scratch memory beyond the two vectors).
    int top = 0;
    for (std::size_t i = 0; i < n; ++i) top = std::max(top, layer[i]);
    std::size_t filled = 0;
    for (int at = 0; at <= top; ++at) {
        for (std::size_t i = 0; i < n; ++i) {
            if (layer[i] == at) order[filled++] = static_cast<std::uint32_t>(i);
        }
    }
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start;
        while (end < n && layer[order[end]] == layer[order[start]]) ++end;
        // Within a layer nothing overlaps but quads of one texture: group each texture's quads behind
        // its first, keeping their order, so the grouping does not hang on the textures' addresses.
        for (std::size_t i = start; i < end; ++i) {
            const engine::Texture* t = quads[order[i]].texture;
            std::size_t k = i + 1;
            for (std::size_t m = i + 1; m < end; ++m) {
                if (quads[order[m]].texture == t) {
                    std::rotate(order.begin() + static_cast<std::ptrdiff_t>(k),
                                order.begin() + static_cast<std::ptrdiff_t>(m),
                                order.begin() + static_cast<std::ptrdiff_t>(m) + 1);
                    ++k;
                }
            }
            i = k - 1;
        }
        start = end;
    }
}

}  // namespace engine::ui
