#pragma once

namespace engine::touch {

/// Registers the touch-input widgets (Joystick, TouchButton, TouchPad) and KeyTrigger. Call after
/// engine::ui::registerUi.
void registerTouch();

}  // namespace engine::touch
