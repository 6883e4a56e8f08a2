/*
 * Looks up its own rectangle on the first frame, then leaves the sizing to a routine that runs
 * once.
 */
#include "ui/ContainerWidth.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace game {

void ContainerWidth::describe(engine::Describe<ContainerWidth>& d) { d.field("Child", &ContainerWidth::Child); }

void ContainerWidth::onFirstFrame() {
    rect = object().getComponent<engine::ui::RectTransform>();
    startRoutine(resize());
}

engine::Routine ContainerWidth::resize() {
    co_await engine::waitSeconds(1.0);
    // Without both rectangles the size stays; a 300-wide Child gives 500.
    if (!rect || !Child) co_return;
    rect->setSize({Child->size().x + 200.f, rect->size().y});
}

}  // namespace game
