/*
 * Turns a UTF-8 string into textured quads, one for each glyph with a visible area, appended to
 * the draw list the caller passes in. Drawing takes two passes over the same bytes: the first
 * measures advances and records line ranges in g_lines, the second places those lines in the
 * rectangle and emits quads. Both passes decode with the same helper and scale advances by the
 * same factor, so measured widths match the pen positions. Nothing is cached between calls except
 * the capacity of the line list.
 */
#include "platform/ui/Text.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/UiDrawList.h"

namespace engine::ui {

namespace {

// Decodes one UTF-8 code point at `i` and moves past it; malformed bytes read as U+FFFD one by one.
char32_t decodeUtf8(const std::string& s, std::size_t& i) {
    // Through unsigned char, because plain char may be signed and bytes from 0x80 up would then
    // pass the ASCII test as negative numbers.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last byte needed sits at i + extra, so a sequence cut off by the end of the string is
    // rejected before any read past it. Only the lead byte is consumed, and decoding goes on at
    // the next one.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits. E2 82 AC starts with 0x2, becomes 0x82 and ends as
        // 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// A half-open byte range into the text with its width in screen pixels. A line broken at a space
// leaves that space out of both.
struct Line {
    std::size_t begin, end;
    float width;
};

// Shared by every text: layout runs on the main thread only, and reusing it keeps drawing from
// allocating once the longest text has been seen.
std::vector<Line> g_lines;

}  // namespace

void Text::describe(Describe<Text>& d) {
    describeGraphic(d);
    d.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing);
}

void Text::draw(const DrawArgs& args) const {
    const Color c = color * args.tint;
    // A missing font or output list is a normal case that draws nothing, as is text whose combined
    // alpha is zero.
    if (text.empty() || !args.font || !args.out || c.a <= 0.f) return;
    const float pixelSize = static_cast<float>(fontSize) * args.pixelScale.y;
    if (pixelSize < 1.f) return;
    FontAtlas& font = *args.font;
    const FontAtlas::Face& face = font.face(pixelSize);
    if (face.texture.width == 0) return;
    // The face may have been made at another size than the one asked for, so its metrics are
    // scaled. A face of 32 pixels used for 24 gives 0.75.
    const float s = pixelSize / face.pixelSize;
    const float lineHeight = (face.ascent - face.descent + face.lineGap) * s * lineSpacing;
    // A wrapping text keeps to the part of its rectangle that is on screen, so a rectangle wider than a
    // narrow window does not cut its lines off at the window's edges.
    Rect rect = args.rect;
    if (wrap && Screen::width() > 0) {
        const float left = std::max(rect.min.x, 0.f), right = std::min(rect.max.x, static_cast<float>(Screen::width()));
        if (right - left >= 1.f) {
            rect.min.x = left;
            rect.max.x = right;
        }
    }
    const float maxWidth = wrap ? rect.width() : std::numeric_limits<float>::infinity();

    // Break into lines.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    g_lines.clear();
    std::size_t lineBegin = 0, breakAt = kNone, resumeAt = 0;
    float x = 0.f, widthAtBreak = 0.f, widthAfterBreak = 0.f;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t cp = decodeUtf8(text, i);
        if (cp == U'\n') {
            g_lines.push_back({lineBegin, at, x});
            lineBegin = i;
            x = 0.f;
            breakAt = kNone;
            continue;
        }
        if (cp == U'\r') continue;
        const float advance = font.glyph(face, cp).advance * s;
        // A space never starts a wrap, so trailing spaces may hang over the edge. Requiring at >
        // lineBegin leaves at least one character on a line, even in a rectangle narrower than a
        // glyph.
        if (x + advance > maxWidth && at > lineBegin && cp != U' ') {
            if (breakAt != kNone) {
                // With glyphs 10 wide and a limit of 50, "abc def" overflows at 'e' with x = 50.
                // The line ends at the space with width 30, and x becomes 50 - 40 = 10, the width
                // of the 'd' already carried over.
                g_lines.push_back({lineBegin, breakAt, widthAtBreak});
                lineBegin = resumeAt;
                x -= widthAfterBreak;
            } else {
                g_lines.push_back({lineBegin, at, x});
                lineBegin = at;
                x = 0.f;
            }
            breakAt = kNone;
        }
        if (cp == U' ') {
            breakAt = at;
            widthAtBreak = x;
            resumeAt = i;
            widthAfterBreak = x + advance;
        }
        x += advance;
    }
    // The last line has no break to close it. Pushing it unconditionally also keeps g_lines from
    // being empty, which the size() - 1 below relies on.
    g_lines.push_back({lineBegin, text.size(), x});

    // Place the block.
    const int column = static_cast<int>(alignment) % 3;
    // Anchors are numbered row by row in threes: MiddleRight is 5, so column 2 and row 1.
    const int row = static_cast<int>(alignment) / 3;
    const float ascent = face.ascent * s;
    const float blockHeight = (face.ascent - face.descent) * s + static_cast<float>(g_lines.size() - 1) * lineHeight;
    float top = rect.max.y;
    if (row == 1) top = rect.center().y + blockHeight * 0.5f;
    else if (row == 2) top = rect.min.y + blockHeight;

    for (std::size_t l = 0; l < g_lines.size(); ++l) {
        const Line& line = g_lines[l];
        // Whole pixels keep glyph edges crisp.
        const float baseline = std::round(top - ascent - static_cast<float>(l) * lineHeight);
        float pen = rect.min.x;
        if (column == 1) pen = rect.center().x - line.width * 0.5f;
        else if (column == 2) pen = rect.max.x - line.width;
        pen = std::round(pen);
        for (std::size_t i = line.begin; i < line.end;) {
            const char32_t cp = decodeUtf8(text, i);
            if (cp == U'\r' || cp == U'\n') continue;
            const FontAtlas::Glyph& g = font.glyph(face, cp);
            // Glyphs without an area, such as a space, get no quad but still move the pen.
            if (g.offsetMax.x > g.offsetMin.x && g.offsetMax.y > g.offsetMin.y) {
                UiQuad q;
                q.min = Vec2{pen + g.offsetMin.x * s, baseline - g.offsetMax.y * s};
                q.max = Vec2{pen + g.offsetMax.x * s, baseline - g.offsetMin.y * s};
                // The atlas's v grows downwards, screen y upwards.
                q.uvMin = Vec2{g.uvMin.x, g.uvMax.y};
                q.uvMax = Vec2{g.uvMax.x, g.uvMin.y};
                q.color = c;
                q.texture = &face.texture;
                args.out->quads.push_back(q);
            }
            pen += g.advance * s;
        }
    }
}

}  // namespace engine::ui
