#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace game {

// The ad buttons hold one run-time listener on their object's button while enabled and none while
// disabled: one click is one request however often the panel has been opened.

template <class W>
void listenToButton(W& widget) {
    if (auto* button = widget.object().template getComponent<engine::ui::Button>()) {
        button->onClick.addListener([w = engine::Ref<W>(&widget)] {
            if (w) w->OnButtonClick();
        });
    }
}

inline void stopListeningToButton(engine::Component& widget) {
    if (auto* button = widget.object().getComponent<engine::ui::Button>()) button->onClick.removeAllListeners();
}

}  // namespace game
