#pragma once

#include <array>

#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/packages/touch/Joystick.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/packages/touch/TouchPad.h"
#include "platform/ui/Button.h"

namespace app {

/// What the bot's pilot wants done with the controls this moment, in terms of the widgets a player
/// sees: a button to tap, the stick and how far to push it, the on-screen touch buttons to hold, the
/// camera's drag pad and how far to drag it. The hands (BotHands) turn it into input: virtual axes,
/// keys and clicks, or fingers on the touch screen.
struct BotIntent {
    static constexpr int kMaxHeld = 6;

    engine::Ref<engine::ui::Button> tap;         ///< tapped once, now
    engine::Ref<engine::touch::Joystick> stick;  ///< held with `deflection`; empty: let go
    engine::Vec2 deflection{0.f};                ///< each axis -1..1, up is where the camera looks
    std::array<engine::Ref<engine::touch::TouchButton>, kMaxHeld> held{};
    int heldCount = 0;
    engine::Ref<engine::touch::TouchPad> pad;  ///< the camera's drag pad, dragged by `look`
    float look = 0.f;                          ///< sideways drag this moment, canvas units (right +)

    void hold(engine::touch::TouchButton* button) {
        if (!button || heldCount == kMaxHeld) return;
        for (int i = 0; i < heldCount; ++i) {
            if (held[static_cast<std::size_t>(i)].get() == button) return;
        }
        held[static_cast<std::size_t>(heldCount++)] = engine::Ref<engine::touch::TouchButton>(button);
    }
    bool holds(const engine::touch::TouchButton* button) const {
        for (int i = 0; i < heldCount; ++i) {
            if (held[static_cast<std::size_t>(i)].get() == button) return true;
        }
        return false;
    }
    void clear() {
        tap.reset();
        stick.reset();
        deflection = engine::Vec2(0.f);
        for (auto& h : held) h.reset();
        heldCount = 0;
        pad.reset();
        look = 0.f;
    }
};

}  // namespace app
