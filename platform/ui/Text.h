#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A label in DejaVu Sans. The text is UTF-8; '\n' starts a new line. With `wrap` lines break at
/// spaces (inside a word too long for the rectangle) to fit the width of the rectangle's part on
/// screen (a rectangle wider than a narrow window wraps at the window's edges); lines beyond the
/// rectangle's height still draw.
class Text : public Graphic {
public:
    std::string text;
    /// Em size in canvas units.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    /// Multiplies the font's line height.
    float lineSpacing = 1.f;

    static void describe(Describe<Text>& d);

    void setText(std::string value) { text = std::move(value); }
    void draw(const DrawArgs& args) const override;
};

}  // namespace engine::ui
