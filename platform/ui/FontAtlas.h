#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/data/Texture.h"

namespace engine::ui {

/// One TrueType font baked into glyph atlases (white RGB, coverage in alpha) at a few pixel sizes.
/// A text asks for the size it needs and is drawn from the nearest baked size not smaller than it
/// (scaled down a little), so a handful of atlases serve every font size on screen. Atlases are
/// baked on first use and kept; the covered characters are Latin (with the Latin-1 and Latin
/// Extended-A accents), basic Cyrillic and common punctuation; others show as '?'.
class FontAtlas {
public:
    struct Glyph {
        Vec2 uvMin{0.f}, uvMax{0.f};  ///< atlas uv, v = 0 at the top row
        Vec2 offsetMin{0.f};          ///< top-left corner from the pen, baked pixels, y down
        Vec2 offsetMax{0.f};          ///< bottom-right corner from the pen, baked pixels, y down
        float advance = 0.f;          ///< baked pixels
        bool present = false;
    };
    struct Face {
        float pixelSize = 0.f;                             ///< em size in pixels this face was baked at
        float ascent = 0.f, descent = 0.f, lineGap = 0.f;  ///< baked pixels; descent negative
        engine::Texture texture;
        std::vector<Glyph> glyphs;  // parallel to the covered code point ranges
    };

    /// Reads a .ttf file; null (after logging how to fix it) when it is missing or not a font.
    static std::unique_ptr<FontAtlas> load(const std::filesystem::path& ttfFile);
    /// The same from the font file's bytes (read through the file layer); `name` is used in log lines.
    /// Null (one log line) when `bytes` is none or not a TrueType font.
    static std::unique_ptr<FontAtlas> fromBytes(std::optional<std::string> bytes, const std::string& name);
    ~FontAtlas();

    /// The baked face to draw `pixelSize` text from (bakes it on first use).
    const Face& face(float pixelSize);
    /// The glyph of a code point, or of '?' when the font or the atlas lacks it.
    const Glyph& glyph(const Face& face, char32_t codePoint) const;

    static constexpr float kBakedSizes[] = {12.f, 16.f, 20.f, 24.f, 32.f, 40.f, 48.f, 64.f};

private:
    struct FontData;
    explicit FontAtlas(std::unique_ptr<FontData> data);
    void bake(Face& face, float pixelSize);

    std::unique_ptr<FontData> m_data;
    std::vector<std::unique_ptr<Face>> m_faces;  // one slot per baked size, filled on use
};

}  // namespace engine::ui
