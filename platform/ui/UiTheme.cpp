#include "platform/ui/UiTheme.h"

#include "platform/render/Texture.h"

namespace engine::ui {

void UiTheme::describe(Describe<UiTheme>& d) {
    d.field("panel", &UiTheme::panel).field("sliceTexels", &UiTheme::sliceTexels).field("corner", &UiTheme::corner);
}

}  // namespace engine::ui
