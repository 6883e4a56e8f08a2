/*
 * Supplies the empty default drawing that a concrete graphic overrides.
 */
#include "platform/ui/Graphic.h"

namespace engine::ui {

void Graphic::draw(const DrawArgs&) const {}

}  // namespace engine::ui
