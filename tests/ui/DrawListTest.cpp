// What the UI hands to the renderer: quads in draw order, fills cut to shape, text as glyph quads.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/data/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiTheme.h"
#include "ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::FillMethod;
using engine::ui::Image;
using engine::ui::ImageType;
using engine::ui::Text;
using engine::ui::TextAnchor;
using engine::ui::UiDrawList;
using engine::ui::UiQuad;

// Area of a quad as drawn: the rectangle, or the polygon of its corners.
float area(const UiQuad& q) {
    // The corner array counts only when useCorners is set; otherwise min and max describe the
    // quad, so the two shapes need separate formulas.
    if (!q.useCorners) return (q.max.x - q.min.x) * (q.max.y - q.min.y);
    float twice = 0.f;
    // Shoelace formula: sum the cross products of neighbouring corners, with % 4 closing the
    // outline from corner 3 back to 0. The square (0,0), (2,0), (2,2), (0,2) gives 0 + 4 + 4 + 0 =
    // 8, so an area of 4; listed clockwise it gives -4. A quad with two equal corners is still
    // measured correctly, as a triangle.
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q.corners[i], b = q.corners[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;  // counter-clockwise corners give a positive area
}

class DrawListTest : public UiFixture {
protected:
    // GoogleTest runs this before the test body, so the helpers below can dereference canvas. Its
    // sort order is left at makeCanvas's default, which the canvas order test expects to draw
    // behind orders 1 and 2.
    void SetUp() override { canvas = makeCanvas("Canvas"); }

    Image* makeImage(const std::string& name, Vec2 size) {
        // Anchors and pivot sit at the middle with no offset, so the rectangle is centred on (640,
        // 360) of a 1280 x 720 canvas. A size of 200 x 100 gives 540..740 by 310..410; the pixel
        // bounds expected in the tests are derived this way.
        return makeRect(name, &canvas->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, size)
            ->object()
            .addComponent<Image>();
    }
    Text* makeText(const std::string& text, Vec2 size, TextAnchor alignment, bool wrap = true) {
        auto* t = makeRect("Label", &canvas->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, size)
                      ->object()
                      .addComponent<Text>();
        t->text = text;
        // The row checks further down use 12, half of this size, as the step that separates two
        // lines.
        t->fontSize = 24;
        t->alignment = alignment;
        t->wrap = wrap;
        return t;
    }
    // Starts from an empty list on each call, so a test can change a component and build again
    // without quads left over from the previous state.
    UiDrawList build() {
        UiDrawList list;
        ui->buildDrawList(list);
        return list;
    }

    engine::ui::Canvas* canvas = nullptr;
};

TEST_F(DrawListTest, SimpleImageIsOneQuadShowingTheWholeSpriteUpright) {
    auto sprite = std::make_shared<engine::Texture>();
    // Two texels a side and no pixel data are enough here: the checks compare the texture's
    // address and the uv, not its contents.
    sprite->width = sprite->height = 2;
    Image* image = makeImage("Picture", {200.f, 100.f});
    image->sprite = sprite;
    image->color = Color{1.f, 0.5f, 0.25f, 1.f};
    const UiDrawList list = build();
    ASSERT_EQ(list.quads.size(), 1u);
    const UiQuad& q = list.quads[0];
    EXPECT_EQ(q.min, Vec2(540.f, 310.f));
    EXPECT_EQ(q.max, Vec2(740.f, 410.f));
    EXPECT_EQ(q.uvMin, Vec2(0.f, 1.f));  // the bottom edge shows the texture's last row
    EXPECT_EQ(q.uvMax, Vec2(1.f, 0.f));
    EXPECT_EQ(q.color, image->color);
    EXPECT_EQ(q.texture, sprite.get());
    EXPECT_FALSE(q.useCorners);
}

TEST_F(DrawListTest, FilledImagesCoverTheirShareOfTheRect) {
    // The meaning of origin depends on the method: for Horizontal 0 is the left edge and 1 the
    // right, for Vertical 0 is the bottom, and for Radial360 it names the side where the sweep
    // starts.
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
    };
    // The radial amounts are multiples of an eighth of a turn, where a wedge's share of the
    // square's area equals its share of the turn: 0.125 reaches a corner, a triangle of 100 x 100
    // / 2 = 5000 out of 40000. A wedge of 22.5 degrees would cover about 2071, not a sixteenth
    // (2500), so amounts between the eighths would not fit the area check below.
    const Case cases[] = {
        {"horizontal from left", FillMethod::Horizontal, 0, 0.25f},
        {"horizontal from right", FillMethod::Horizontal, 1, 0.6f},
        {"vertical from bottom", FillMethod::Vertical, 0, 0.3f},
        {"radial eighth", FillMethod::Radial360, 0, 0.125f},
        {"radial quarter", FillMethod::Radial360, 2, 0.25f},
        {"radial half", FillMethod::Radial360, 1, 0.5f},
        {"radial three quarters", FillMethod::Radial360, 3, 0.75f},
        {"radial full", FillMethod::Radial360, 0, 1.f},
    };
    Image* image = makeImage("Gauge", {200.f, 200.f});
    image->imageType = ImageType::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->setFillAmount(c.amount);
        const UiDrawList list = build();
        // A fill may be split into several quads, so their areas are added up. The sum catches
        // gaps and overlaps, while the bounds catch pieces outside the 540..740 by 260..460
        // rectangle. Those bounds are read from min and max even for quads drawn by corners, so
        // both must be filled in there too.
        float total = 0.f;
        for (const UiQuad& q : list.quads) {
            total += area(q);
            EXPECT_GE(q.min.x, 540.f - 1e-3f);
            EXPECT_LE(q.max.x, 740.f + 1e-3f);
            EXPECT_GE(q.min.y, 260.f - 1e-3f);
            EXPECT_LE(q.max.y, 460.f + 1e-3f);
        }
        EXPECT_NEAR(total, c.amount * 200.f * 200.f, 1.f);
    }
    // The image still has the last radial case's settings. An empty fill must give no quads at
    // all, not quads of zero area.
    image->setFillAmount(0.f);
    EXPECT_TRUE(build().quads.empty());
}

TEST_F(DrawListTest, RadialFillSweepsClockwiseOrCounterClockwiseFromItsOrigin) {
    Image* image = makeImage("Gauge", {200.f, 200.f});
    image->imageType = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = 0;  // bottom
    // A quarter turn from six o'clock covers one lower quadrant around the centre (640, 360): x
    // 540..640 when clockwise, x 640..740 otherwise, with y 260..360 both times.
    image->setFillAmount(0.25f);
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        image->fillClockwise = clockwise;
        const UiDrawList list = build();
        ASSERT_FALSE(list.quads.empty());
        for (const UiQuad& q : list.quads) {
            // Fatal, because the corner loop below would otherwise read values that do not
            // describe the quad.
            ASSERT_TRUE(q.useCorners);
            EXPECT_GT(area(q), 0.f);  // corners stay counter-clockwise either way
            for (const Vec2& p : q.corners) {
                // From six o'clock a clockwise hand goes to nine (left), the other way to three (right).
                if (clockwise) EXPECT_LE(p.x, 640.f + 1e-3f);
                else EXPECT_GE(p.x, 640.f - 1e-3f);
                EXPECT_LE(p.y, 360.f + 1e-3f);
            }
        }
    }
}

TEST_F(DrawListTest, CanvasesDrawBackToFrontAndDisabledOnesNotAtAll) {
    // At 10 x 10 an image is too small for the theme's nine slices and comes out as one quad, so
    // the quad indices below stand for canvases.
    Image* low = makeImage("Low", {10.f, 10.f});
    low->color = Color{1.f, 0.f, 0.f, 1.f};
    // The canvas with order 2 is made before the one with order 1, so the expected red, green,
    // blue sequence can't come from creation order.
    engine::ui::Canvas* over = makeCanvas("Over", 2);
    engine::ui::Canvas* middle = makeCanvas("Middle", 1);
    auto add = [&](engine::ui::Canvas* c, Color color) {
        makeRect("Img", &c->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {10.f, 10.f})
            ->object()
            .addComponent<Image>()
            ->color = color;
    };
    add(over, Color{0.f, 0.f, 1.f, 1.f});
    add(middle, Color{0.f, 1.f, 0.f, 1.f});
    UiDrawList list = build();
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].color, Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(list.quads[1].color, Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(list.quads[2].color, Color(0.f, 0.f, 1.f, 1.f));

    // Disabling the middle canvas removes its green quad, and blue moves up from index 2 to 1.
    middle->setEnabled(false);
    list = build();
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[1].color, Color(0.f, 0.f, 1.f, 1.f));
}

TEST_F(DrawListTest, DimmedButtonIsDrawnWithItsDisabledColour) {
    auto* b = makeWidget<engine::ui::Button>("B", &canvas->object(), {0.f, 0.f}, {100.f, 40.f});
    // A colour other than white shows that the disabled colour multiplies the image's own instead
    // of replacing it: red must end up at half of disabledColor's red.
    b->object().getComponent<Image>()->color = Color{0.5f, 1.f, 1.f, 1.f};
    b->interactable = false;
    const UiDrawList list = build();
    // Without this check an empty list would pass, since the loop below would have nothing to
    // compare.
    ASSERT_FALSE(list.quads.empty());
    for (const UiQuad& q : list.quads) EXPECT_EQ(q.color, Color(0.5f, 1.f, 1.f, 1.f) * b->disabledColor);
}

// Plain rectangles draw as the theme's panel in nine slices: the corners keep their size (the theme's
// corner in canvas units, 12 at the reference size) and the slices tile the rectangle exactly.
TEST_F(DrawListTest, PlainRectanglesDrawAsTheThemePanelInNineSlices) {
    const auto theme = tw->assets().resource<engine::ui::UiTheme>("UiTheme");
    ASSERT_TRUE(theme && theme->panel) << "assets/resources/UiTheme.json names the panel";
    // With a 12 unit corner the columns are 12, 276 and 12 wide and the rows 12, 96 and 12 high,
    // which add up to 300 x 120 = 36000. One missing or doubled corner would be off by 144, far
    // beyond the tolerance of 1.
    Image* panel = makeImage("Panel", {300.f, 120.f});
    panel->color = Color{0.2f, 0.3f, 0.4f, 0.9f};
    UiDrawList list = build();
    ASSERT_EQ(list.quads.size(), 9u);
    float covered = 0.f;
    for (const UiQuad& q : list.quads) {
        EXPECT_EQ(q.texture, theme->panel.get());
        EXPECT_EQ(q.color, panel->color);
        covered += area(q);
    }
    EXPECT_NEAR(covered, 300.f * 120.f, 1.f);
    // These checks depend on the slice order: index 0 is the bottom-left corner and index 8 the
    // top-right one.
    EXPECT_NEAR(list.quads[0].max.x - list.quads[0].min.x, theme->corner, 1e-3f) << "the bottom-left corner";
    EXPECT_NEAR(list.quads[8].max.y - list.quads[8].min.y, theme->corner, 1e-3f) << "the top-right corner";
    EXPECT_FLOAT_EQ(list.quads[0].uvMin.y, theme->panelUvMax().y)
        << "the screen's bottom row shows the panel's bottom row";
    EXPECT_FLOAT_EQ(list.quads[0].uvMin.x, theme->panelUvMin().x);
    EXPECT_FLOAT_EQ(list.quads[8].uvMax.x, theme->panelUvMax().x) << "the top-right corner ends at the panel's";
    EXPECT_FLOAT_EQ(list.quads[8].uvMax.y, theme->panelUvMin().y);

    // Three ways to get a single quad instead of nine. At 20 x 20 two corners of 12 need 24 units
    // and do not fit; themed = false turns the slicing off; a sprite is drawn as a picture.
    struct Flat {
        const char* what;
        Vec2 size;
        bool themed;
        bool sprite;
    } flats[] = {{"too small for two corners", {20.f, 20.f}, true, false},
                 {"opted out", {300.f, 120.f}, false, false},
                 {"a picture", {300.f, 120.f}, true, true}};
    for (const Flat& f : flats) {
        SCOPED_TRACE(f.what);
        // The anchors coincide, so sizeDelta is the full size of the rectangle.
        panel->object().getComponent<engine::ui::RectTransform>()->sizeDelta = f.size;
        panel->themed = f.themed;
        // The picture case uses the theme's own panel texture, so the texture check below holds
        // for the three cases alike.
        panel->sprite = f.sprite ? theme->panel : nullptr;
        list = build();
        ASSERT_EQ(list.quads.size(), 1u);
        EXPECT_NEAR(area(list.quads[0]), f.size.x * f.size.y, 1.f);
        // The plain ones draw from the theme's white texel, in the panels' texture, so they share a draw.
        EXPECT_EQ(list.quads[0].texture, theme->panel.get());
        // With uvMin equal to uvMax the whole quad samples one white point, and the image's colour
        // comes through unchanged. The picture case is left out because its uv span a region.
        if (!f.sprite) {
            EXPECT_EQ(list.quads[0].uvMin, theme->whiteUv());
            EXPECT_EQ(list.quads[0].uvMax, theme->whiteUv());
        }
    }
}

// The theme's texture is an atlas: the white texel it names is opaque white, or plain rectangles
// would come out tinted, and the panel's region lies inside the texture.
TEST_F(DrawListTest, TheThemesWhiteTexelIsWhiteAndItsPanelInsideItsTexture) {
    const auto theme = tw->assets().resource<engine::ui::UiTheme>("UiTheme");
    ASSERT_TRUE(theme && theme->panel && theme->hasWhite());
    const engine::Texture& art = *theme->panel;
    // Confirms four bytes per texel before the white texel is looked up; the index below relies on
    // that layout.
    ASSERT_EQ(art.rgba.size(), static_cast<std::size_t>(art.width * art.height * 4));
    // Rows are stored one after another, so the offset is (y * width + x) * 4. In a texture 64
    // wide, texel (3, 2) would start at byte (128 + 3) * 4 = 524.
    const std::size_t at =
        (static_cast<std::size_t>(theme->whiteTexel.y) * art.width + static_cast<std::size_t>(theme->whiteTexel.x)) * 4;
    for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(art.rgba[at + channel], 255) << "channel " << channel;
    EXPECT_GE(theme->panelUvMin().x, 0.f);
    EXPECT_GE(theme->panelUvMin().y, 0.f);
    EXPECT_LE(theme->panelUvMax().x, 1.f);
    EXPECT_LE(theme->panelUvMax().y, 1.f);
    EXPECT_GT(theme->panelUvMax().x, theme->panelUvMin().x);
}

// A sprite rectangle shows that part of the texture only: its uv span the rectangle, for a plain
// picture and for a partly filled one, and keeping the aspect uses the rectangle's proportions.
TEST_F(DrawListTest, ASpriteRectangleShowsThatPartOfTheTexture) {
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 400;
    texture->height = 200;
    texture->rgba.assign(400 * 200 * 4, 255);
    Image* image = makeImage("Icon", {300.f, 100.f});
    image->sprite = texture;
    // The four numbers are x, y, width and height in texels, with y counted from the top row: u
    // runs from 100/400 to 150/400 and v from 50/200 to 150/200. The larger v belongs to the
    // bottom edge, hence uvMin.y = 0.75 in the cases.
    image->spriteRect = engine::Vec4{100.f, 50.f, 50.f, 100.f};  // a tall part: x 0.25..0.375, v 0.25..0.75
    // Half filled, both the width and the u range are halved: 300 becomes 150, and u ends at 0.25
    // + 0.125 / 2 = 0.3125. With the aspect kept, the 50 x 100 part fits the height of 100 and is
    // 50 wide; the whole texture's 2:1 shape would have given 200.
    struct Case {
        const char* what;
        engine::ui::ImageType type;
        float fill;
        bool keepAspect;
        Vec2 uvMin, uvMax;
        float width;
    } cases[] = {{"whole part", engine::ui::ImageType::Simple, 1.f, false, {0.25f, 0.75f}, {0.375f, 0.25f}, 300.f},
                 {"half filled", engine::ui::ImageType::Filled, 0.5f, false, {0.25f, 0.75f}, {0.3125f, 0.25f}, 150.f},
                 {"its aspect kept", engine::ui::ImageType::Simple, 1.f, true, {0.25f, 0.75f}, {0.375f, 0.25f}, 50.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->imageType = c.type;
        image->fillMethod = engine::ui::FillMethod::Horizontal;
        image->setFillAmount(c.fill);
        image->preserveAspect = c.keepAspect;
        const UiDrawList list = build();
        ASSERT_EQ(list.quads.size(), 1u);
        EXPECT_EQ(list.quads[0].texture, texture.get());
        EXPECT_NEAR(list.quads[0].uvMin.x, c.uvMin.x, 1e-6f);
        EXPECT_NEAR(list.quads[0].uvMin.y, c.uvMin.y, 1e-6f);
        EXPECT_NEAR(list.quads[0].uvMax.x, c.uvMax.x, 1e-6f);
        EXPECT_NEAR(list.quads[0].uvMax.y, c.uvMax.y, 1e-6f);
        EXPECT_NEAR(list.quads[0].max.x - list.quads[0].min.x, c.width, 1e-3f);
    }
}

TEST_F(DrawListTest, TextIsGlyphQuadsFromTheFontAtlas) {
    // The visible characters are 6 in "Hello,", 5 in "Welt!" and 7 in the last word. Its four
    // accented letters take two bytes each in UTF-8, so text read byte by byte would give 22 quads
    // instead of 18.
    makeText("Hello, Welt! Ünïcödé", {600.f, 100.f}, TextAnchor::MiddleCenter);
    const UiDrawList list = build();
    ASSERT_EQ(list.quads.size(), 18u);  // one per visible character, none for the spaces
    const engine::Texture* atlas = list.quads[0].texture;
    ASSERT_NE(atlas, nullptr);
    EXPECT_GT(atlas->width, 0);
    EXPECT_EQ(atlas->rgba.size(), static_cast<std::size_t>(atlas->width * atlas->height * 4));
    EXPECT_GT(atlas->version, 0u);
    // Starting the extremes far outside the screen lets the first quad replace them.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const UiQuad& q : list.quads) {
        EXPECT_EQ(q.texture, atlas);
        EXPECT_GT(q.uvMin.y, q.uvMax.y);  // atlas rows run downwards
        left = std::min(left, q.min.x);
        right = std::max(right, q.max.x);
        bottom = std::min(bottom, q.min.y);
        top = std::max(top, q.max.y);
    }
    // Centred both ways in the 340..940 x 310..410 rectangle, within the glyphs' own side bearings.
    EXPECT_NEAR((left + right) * 0.5f, 640.f, 4.f);
    EXPECT_NEAR((bottom + top) * 0.5f, 360.f, 6.f);
    // The glyphs' joint height, from the comma's tail to the accents, must suit one line of a 24
    // px font.
    EXPECT_GT(top - bottom, 15.f);
    EXPECT_LT(top - bottom, 40.f);
}

TEST_F(DrawListTest, WrappedTextBreaksAtSpacesToFitTheWidth) {
    // Without descenders the glyphs of a row end at nearly the same height, which the row count
    // below relies on.
    const std::string words = "one two three four five six seven nine ten eleven";  // no descenders
    // Rows are told apart by glyph bottoms more than half a line (24 px font) apart.
    auto rows = [](const UiDrawList& list) {
        std::vector<float> bottoms;
        for (const UiQuad& q : list.quads) bottoms.push_back(q.min.y);
        // Sorting makes a new row show up as a jump between neighbours, whatever order the quads
        // came in. Bottoms 300, 300, 328, 328 have steps of 0, 28 and 0, so one step exceeds 12
        // and the result is 2 rows. An empty list counts as 0.
        std::sort(bottoms.begin(), bottoms.end());
        std::size_t n = bottoms.empty() ? 0 : 1;
        for (std::size_t i = 1; i < bottoms.size(); ++i) n += bottoms[i] - bottoms[i - 1] > 12.f ? 1 : 0;
        return n;
    };
    // The rectangle spans x 565..715 and is 40 high, less than three lines of 24 px. Three or more
    // rows are still expected, so lines beyond its height are drawn as well.
    Text* text = makeText(words, {150.f, 40.f}, TextAnchor::UpperRight, true);
    UiDrawList list = build();
    EXPECT_GE(rows(list), 3u);
    for (const UiQuad& q : list.quads) {
        EXPECT_GE(q.min.x, 565.f - 2.f);
        EXPECT_LE(q.max.x, 715.f + 2.f);
    }
    // Right alignment must bring the furthest glyph close to the edge at 715; the bounds above
    // alone would also accept text set to the left.
    const float rightmost =
        std::max_element(list.quads.begin(), list.quads.end(), [](const UiQuad& a, const UiQuad& b) {
            return a.max.x < b.max.x;
        })->max.x;
    EXPECT_NEAR(rightmost, 715.f, 4.f);

    // Without wrapping the words run past the 150 unit width on one row, but a newline in the text
    // still starts a second one.
    text->wrap = false;
    list = build();
    EXPECT_EQ(rows(list), 1u);
    text->text = "first\nsecond";
    EXPECT_EQ(rows(build()), 2u);
}

TEST_F(DrawListTest, WrappedTextInARectangleWiderThanTheWindowWrapsAtTheWindowsEdges) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    // Centred, the rectangle reaches from 640 - 1500 = -860 to 2140. Lines broken to its own width
    // could leave the window on both sides, so the narrower window has to set the limit.
    makeText(words, {3000.f, 60.f}, TextAnchor::UpperCenter, true);  // the window is 1280 px wide
    const UiDrawList list = build();
    ASSERT_FALSE(list.quads.empty());
    // Takes the first quad as the starting value, which needs the non-empty check above. The
    // letters of "word" have no descenders, so a spread of more than 12 in their bottoms means
    // another line.
    float lowest = list.quads.front().min.y, highest = lowest;
    for (const UiQuad& q : list.quads) {
        EXPECT_GE(q.min.x, 0.f);
        EXPECT_LE(q.max.x, 1280.f);
        lowest = std::min(lowest, q.min.y);
        highest = std::max(highest, q.min.y);
    }
    EXPECT_GT(highest - lowest, 12.f) << "more than one line";
}

TEST_F(DrawListTest, TextGrowsWithTheScreen) {
    makeText("H", {200.f, 100.f}, TextAnchor::MiddleCenter);
    // Measured before the resize; at() throws if the letter produced no quad.
    const float small = build().quads.at(0).max.y - build().quads.at(0).min.y;
    // 1920 x 1080 is 1.5 times the reference size in both directions, so the same letter should
    // come out 1.5 times as tall.
    engine::Screen::setSize(1920, 1080);
    const UiDrawList large = build();
    ASSERT_EQ(large.quads.size(), 1u);
    EXPECT_NEAR((large.quads[0].max.y - large.quads[0].min.y) / small, 1.5f, 0.1f);
}

TEST(FontAtlasTest, MissingOrBrokenFontFileIsRefusedWithAHint) {
    // Capturing starts before the first load so that both messages are recorded: index 0 for the
    // missing file, index 1 for the broken one.
    engine::LogCapture log;
    const auto dir = testing_support::TestWorld::makeTempDir("ui-font");
    EXPECT_EQ(engine::ui::FontAtlas::load(dir / "none.ttf"), nullptr);
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // opens the file.
    std::ofstream(dir / "junk.ttf") << "not a font at all";
    EXPECT_EQ(engine::ui::FontAtlas::load(dir / "junk.ttf"), nullptr);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("assets/fonts/"), std::string::npos);
    EXPECT_NE(lines[1].find("DejaVuSans.ttf"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// The draw order batches by texture without changing the picture: quads that overlap keep their
// order, quads apart may move ahead, and a texture's quads stay in list order among themselves.
TEST(DrawOrderTest, BatchesTexturesAcrossQuadsApartAndKeepsOverlappingOnesInOrder) {
    // Empty textures will do: the quads just point at them, and their addresses tell the batches
    // apart.
    engine::Texture plates, font;
    // The quads share the y range 0..10, so whether two of them overlap depends on x alone.
    auto quad = [](float x0, float x1, const engine::Texture* t) {
        UiQuad q;
        q.min = {x0, 0.f};
        q.max = {x1, 10.f};
        q.texture = t;
        return q;
    };
    // order lists indices into quads. In the first case plate 2 (20..30) is clear of label 1
    // (2..8) and may move ahead of it, which makes two texture runs instead of four. In the
    // second, plate 2 (5..15) covers part of that label and must wait. In the third, quad 3
    // (8..12) passes the distant font quad but stays behind plates 0 and 1, which it overlaps.
    struct Case {
        const char* what;
        std::vector<UiQuad> quads;
        std::vector<std::uint32_t> order;
    } cases[] = {
        {"two buttons apart: both plates, then both labels",
         {quad(0, 10, &plates), quad(2, 8, &font), quad(20, 30, &plates), quad(22, 28, &font)},
         {0, 2, 1, 3}},
        {"a plate over a label stays over it",
         {quad(0, 10, &plates), quad(2, 8, &font), quad(5, 15, &plates)},
         {0, 1, 2}},
        {"overlapping quads of one texture keep their order",
         {quad(0, 10, &plates), quad(5, 15, &plates), quad(30, 40, &font), quad(8, 12, &plates)},
         {0, 1, 3, 2}},
        {"touching edges do not overlap", {quad(0, 10, &font), quad(10, 20, &plates), quad(20, 30, &font)}, {0, 2, 1}},
        {"nothing to draw", {}, {}},
    };
    // The stale 99 must be replaced by the first result. Both vectors are reused across cases of
    // different lengths, so drawOrder has to discard old contents, down to an empty order for the
    // empty list.
    std::vector<std::uint32_t> order{99};
    std::vector<int> layers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiDrawList list;
        list.quads = c.quads;
        list.drawOrder(order, layers);
        EXPECT_EQ(order, c.order);
    }
}

}  // namespace
}  // namespace ui_test
