#pragma once

#include <string>

#include "platform/core/BoundEvent.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

/// A clickable widget: a press and a release over it invoke `onClick` — the designer-bound calls
/// first, then the listeners added at run time (`onClick.addListener`, `onClick.removeAllListeners`).
///
/// With a `shortcutKey` (a virtual key name such as "Pause"), the key going down clicks the button too,
/// while the button is shown on an enabled canvas and interactable — how Escape reaches the HUD's
/// pause button.
class Button : public Selectable {
public:
    BoundEvent onClick;
    std::string shortcutKey;

    static void describe(Describe<Button>& d);

    /// Invokes `onClick` as a click does; does nothing (false) when the button is not interactable.
    bool press();
    void onPointerClick(const PointerEvent& event) override;
};

}  // namespace engine::ui
