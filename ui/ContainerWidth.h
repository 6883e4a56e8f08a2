#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

/// Widens its rectangle to its child's width plus 200 units, once, a second after it starts (when
/// the child's contents have been laid out).
class ContainerWidth : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> Child;

    static void describe(engine::Describe<ContainerWidth>& d);
    void onFirstFrame() override;

private:
    engine::Routine resize();

    engine::Ref<engine::ui::RectTransform> rect;
};

}  // namespace game
