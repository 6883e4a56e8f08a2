/*
 * Starts a routine on the first frame that sets the rectangle's width from its child's and keeps
 * its height; a 150-wide child gives 350.
 */
#include "ui/ContainerWiddth.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace game {

void ContainerWiddth::describe(engine::Describe<ContainerWiddth>& d) { d.field("Child", &ContainerWiddth::Child); }

void ContainerWiddth::onFirstFrame() {
    rect = object().getComponent<engine::ui::RectTransform>();
    startRoutine(resize());
}

engine::Routine ContainerWiddth::resize() {
    co_await engine::waitSeconds(1.0);
    // Checked after the wait, as either may have gone by then.
    if (!rect || !Child) co_return;
    rect->setSize({Child->size().x + 200.f, rect->size().y});
}

}  // namespace game
