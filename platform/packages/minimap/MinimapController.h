#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace engine::minimap {

/// A small top-down map in a HUD corner. Sits on a UI object (with a RectTransform, usually an Image
/// as the map's background); the followed transform is at the centre, and every shown MinimapMarker
/// within `range` metres is a dot at its offset, turned with the followed heading when
/// `rotateWithTarget` is set. Dots are child images created as markers appear and reused after.
class MinimapController : public Component {
public:
    /// The transform at the centre of the map (the active player form).
    Ref<SceneObject> target;
    float range = 60.f;            ///< metres from the centre to the map's edge
    bool rotateWithTarget = true;  ///< up on the map is where the target faces

    static void describe(Describe<MinimapController>& d);

    /// Follows another transform (the level controller calls it on every form switch).
    void setTarget(Transform& followed);
    /// The dots shown in the last update.
    int shownDots() const { return m_shown; }

    void onLateUpdate() override;

private:
    ui::Image* dot(int index);

    std::vector<Ref<ui::Image>> m_dots;
    int m_shown = 0;
};

}  // namespace engine::minimap
