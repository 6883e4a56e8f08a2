#pragma once

namespace engine::ui {

/// Registers the UI components (Canvas, RectTransform, Image, Text, Button, Slider) and their enums.
void registerUi();

}  // namespace engine::ui
