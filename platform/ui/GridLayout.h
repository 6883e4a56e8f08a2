#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace engine {
template <class T>
class Describe;
}

namespace engine::ui {

/// Arranges the active children of its object in rows of `columns` cells of `cellSize` (canvas units),
/// `spacing` apart, left to right and top to bottom from the top centre of its own rectangle, in the
/// children's order — the level buttons of the selection screen, created at run time. Each frame's late
/// update places them, so children added or shown later fall into their cells.
class GridLayout : public Component {
public:
    Vec2 cellSize{160.f, 160.f};
    Vec2 spacing{20.f, 20.f};
    int columns = 5;

    static void describe(Describe<GridLayout>& d);

    void onLateUpdate() override;
};

}  // namespace engine::ui
