/*
 * Rewrites the rectangle of each active child that has a RectTransform on every late update, so
 * values set on those fields elsewhere do not last. Skipped children use up no cell.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void GridLayout::describe(Describe<GridLayout>& d) {
    d.field("cellSize", &GridLayout::cellSize)
        .field("spacing", &GridLayout::spacing)
        .field("columns", &GridLayout::columns);
}

void GridLayout::onLateUpdate() {
    // At least one column, as the count divides the index below.
    const int cols = std::max(columns, 1);
    const float rowWidth = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    int index = 0;
    for (Transform* child : transform().children()) {
        SceneObject& o = child->object();
        if (!o.activeSelf()) continue;
        auto* rt = o.getComponent<RectTransform>();
        if (!rt) continue;
        const int col = index % cols;
        const int row = index / cols;
        rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = cellSize;
        // With the defaults a row is 880 wide; index 7 is column 2, row 1, so x = -440 + 80 + 360
        // = 0 and y = -80 - 180 = -260.
        rt->anchoredPosition = {
            -rowWidth * 0.5f + cellSize.x * 0.5f + static_cast<float>(col) * (cellSize.x + spacing.x),
            -cellSize.y * 0.5f - static_cast<float>(row) * (cellSize.y + spacing.y)};
        ++index;
    }
}

}  // namespace engine::ui
