/*
 * Parses a TrueType font with stb_truetype, rasterises its characters into one texture per pixel
 * size and looks glyphs up in the result. Loading checks and parses the bytes once; asking for a
 * face picks a size and bakes it on the first request, and glyph lookups then read that face. The
 * range table ties the steps together: packing, the glyph table and the lookup all walk it in the
 * same order, so one index fits them all.
 */
#include "platform/ui/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::ui {

namespace {

struct CodeRange {
    char32_t first;
    int count;
};

// What the game's texts and translations need: ASCII, the accented Latin letters, Cyrillic and the
// typographic quotes, dashes, ellipsis and the euro sign.
constexpr CodeRange kRanges[] = {
    {0x20, 95},   // ASCII
    {0xA0, 224},  // Latin-1 supplement and Latin Extended-A
    {0x400, 96},  // Cyrillic
    {0x2013, 2},  // en and em dash
    {0x2018, 8},  // quotation marks
    {0x2026, 1},  // ellipsis
    {0x20AC, 1},  // euro
};

// Counts through the ranges as if they were laid end to end: U+0410 lies 16 into the Cyrillic
// block, after 95 + 224 earlier characters, so its index is 335. Gives -1 for a character outside
// them.
int glyphIndex(char32_t cp) {
    int base = 0;
    for (const CodeRange& r : kRanges) {
        if (cp >= r.first && cp < r.first + static_cast<char32_t>(r.count))
            return base + static_cast<int>(cp - r.first);
        base += r.count;
    }
    return -1;
}

int totalGlyphs() {
    int n = 0;
    for (const CodeRange& r : kRanges) n += r.count;
    return n;
}

constexpr int kMaxAtlasSide = 2048;

}  // namespace

// The parsed info points into `bytes` instead of copying them, so the buffer must stay unchanged
// for as long as the info is used.
struct FontAtlas::FontData {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

FontAtlas::FontAtlas(std::unique_ptr<FontData> data) : m_data(std::move(data)) {
    m_faces.resize(std::size(kBakedSizes));
}

// Defined here because deleting the FontData needs its complete type, which the header only
// declares.
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& ttfFile) {
    return fromBytes(Paths::readFile(ttfFile), ttfFile.string());
}

std::unique_ptr<FontAtlas> FontAtlas::fromBytes(std::optional<std::string> bytes, const std::string& name) {
    if (!bytes) {
        warnf("UI font '{}' not found: texts are not drawn; put DejaVuSans.ttf into assets/fonts/", name);
        return nullptr;
    }
    auto data = std::make_unique<FontData>();
    data->bytes.assign(bytes->begin(), bytes->end());
    // The stb call is given no length, so data shorter than the 12-byte font header is turned away
    // before it.
    const int offset = data->bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&data->info, data->bytes.data(), offset)) {
        logf("UI font '{}' is not a TrueType font: texts are not drawn; replace it with DejaVuSans.ttf", name);
        return nullptr;
    }
    return std::unique_ptr<FontAtlas>(new FontAtlas(std::move(data)));
}

const FontAtlas::Face& FontAtlas::face(float pixelSize) {
    // Starts at the largest size, which therefore serves every request above it: 18 takes the 20
    // pixel face, 70 takes the 64 pixel one and has to be enlarged.
    std::size_t slot = std::size(kBakedSizes) - 1;
    for (std::size_t i = 0; i < std::size(kBakedSizes); ++i) {
        if (kBakedSizes[i] >= pixelSize) {
            slot = i;
            break;
        }
    }
    if (!m_faces[slot]) {
        // The slot is filled before baking, so a size that fails to fit is not tried again. Each
        // face has its own allocation and the slot count is fixed, so returned references last as
        // long as the atlas.
        m_faces[slot] = std::make_unique<Face>();
        bake(*m_faces[slot], kBakedSizes[slot]);
    }
    return *m_faces[slot];
}

void FontAtlas::bake(Face& face, float pixelSize) {
    face.pixelSize = pixelSize;
    const float scale = stbtt_ScaleForMappingEmToPixels(&m_data->info, pixelSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&m_data->info, &ascent, &descent, &lineGap);
    face.ascent = static_cast<float>(ascent) * scale;
    face.descent = static_cast<float>(descent) * scale;
    face.lineGap = static_cast<float>(lineGap) * scale;

    const int n = totalGlyphs();
    std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(n));
    std::vector<stbtt_pack_range> ranges;
    int base = 0;
    for (const CodeRange& r : kRanges) {
        stbtt_pack_range pr{};
        // The macro makes the packer read the size as em pixels, matching the scale used for the
        // vertical metrics above.
        pr.font_size = STBTT_POINT_SIZE(pixelSize);
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = r.count;
        pr.chardata_for_range = packed.data() + base;
        ranges.push_back(pr);
        base += r.count;
    }

    // Start small and double until every glyph fits: small sizes stay small textures.
    std::vector<unsigned char> alpha;
    int side = 128;
    bool ok = false;
    for (; side <= kMaxAtlasSide && !ok; side *= 2) {
        alpha.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        stbtt_pack_context pc;
        // One pixel of padding keeps neighbouring glyphs from bleeding into each other when the
        // texture is filtered.
        if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr)) break;
        ok = stbtt_PackFontRanges(&pc, m_data->bytes.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
        stbtt_PackEnd(&pc);
        // Leaves before the loop doubles `side` again; the value is used below as the texture's
        // size.
        if (ok) break;
    }
    if (!ok) {
        logf("UI font atlas for {} px does not fit in {} x {} pixels; texts of that size are not drawn", pixelSize,
             kMaxAtlasSide, kMaxAtlasSide);
        // Blank entries keep the table at its full length, so a lookup in this face ends at an
        // empty '?' with no advance.
        face.glyphs.assign(static_cast<std::size_t>(n), Glyph{});
        return;
    }

    face.texture.name = "font:DejaVuSans@" + std::to_string(static_cast<int>(pixelSize));
    face.texture.width = side;
    face.texture.height = side;
    face.texture.rgba.assign(alpha.size() * 4, 255);
    for (std::size_t i = 0; i < alpha.size(); ++i) face.texture.rgba[i * 4 + 3] = alpha[i];
    face.texture.version = 1;

    face.glyphs.resize(static_cast<std::size_t>(n));
    const float inv = 1.f / static_cast<float>(side);
    base = 0;
    for (const CodeRange& r : kRanges) {
        for (int i = 0; i < r.count; ++i) {
            const stbtt_packedchar& pc = packed[static_cast<std::size_t>(base) + static_cast<std::size_t>(i)];
            Glyph& g = face.glyphs[static_cast<std::size_t>(base) + static_cast<std::size_t>(i)];
            // The packer still reserves a slot for characters the font lacks; they draw its notdef box.
            g.present = stbtt_FindGlyphIndex(&m_data->info, static_cast<int>(r.first) + i) != 0;
            g.uvMin = Vec2{pc.x0 * inv, pc.y0 * inv};
            g.uvMax = Vec2{pc.x1 * inv, pc.y1 * inv};
            g.offsetMin = Vec2{pc.xoff, pc.yoff};
            g.offsetMax = Vec2{pc.xoff2, pc.yoff2};
            g.advance = pc.xadvance;
        }
        base += r.count;
    }
}

const FontAtlas::Glyph& FontAtlas::glyph(const Face& face, char32_t codePoint) const {
    const int i = glyphIndex(codePoint);
    if (i >= 0 && static_cast<std::size_t>(i) < face.glyphs.size() &&
        face.glyphs[static_cast<std::size_t>(i)].present) {
        return face.glyphs[static_cast<std::size_t>(i)];
    }
    static const Glyph kNone{};
    // '?' is returned without testing `present`, so a font that lacks it shows its notdef box.
    const int q = glyphIndex(U'?');
    if (q >= 0 && static_cast<std::size_t>(q) < face.glyphs.size()) return face.glyphs[static_cast<std::size_t>(q)];
    return kNone;
}

}  // namespace engine::ui
