#pragma once

#include <string>

#include "platform/core/BoundEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::touch {

class TouchButton;

/// Invokes a designer-bound event in the frame a virtual key goes down: how an on-screen button's key
/// (or the keyboard's) reaches a method that no component reads keys for.
///
/// With a `gate`, the key counts only while that touch button's press binding is on, so a keyboard
/// press is held back exactly as the button is (a weapon reloading).
class KeyTrigger : public Component {
public:
    std::string key;
    Ref<TouchButton> gate;
    BoundEvent onPress;

    static void describe(Describe<KeyTrigger>& d);
    void onUpdate() override;
};

}  // namespace engine::touch
