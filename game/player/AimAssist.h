#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::ui {
class Image;
}

namespace game {

/// Aim assistance of a form: among the enemies listed in `screenTargets` (by their TargetScript),
/// chooses every frame the one whose screen position is nearest the screen centre as `target`, and
/// draws `aimCrosshair` over it. Without a target the crosshair is hidden on a ground form and
/// centred on the flying form (`isShip`).
class AimAssist : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> screenTargets;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::ui::Image> aimCrosshair;
    /// Shown on the crosshair while a target is locked (the rockets and missiles home on it); optional.
    engine::Ref<engine::SceneObject> lockMark;
    engine::Vec2 uiOffset{0.f};  ///< added to the target's world position (x, y) before projecting
    float assistRange = 100.f;   ///< units within which an enemy can be listed
    bool isShip = false;

    static void describe(engine::Describe<AimAssist>& d);

    /// Index into `screenTargets` of the entry projected nearest the screen centre; ties go to the
    /// later entry. The list must not be empty.
    int targetIndex() const;

    void onFirstFrame() override;
    void onUpdate() override;

private:
    void drawCrosshair();
};

}  // namespace game
