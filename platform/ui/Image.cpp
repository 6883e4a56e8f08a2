#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Texture.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiTheme.h"

namespace engine::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

// Texture v runs from the first (top) row down, screen y runs up: a whole sprite shown upright maps
// the rectangle's bottom to v = 1 and its top to v = 0.
constexpr Vec2 kUvBottomLeft{0.f, 1.f};
constexpr Vec2 kUvTopRight{1.f, 0.f};

void pushQuad(UiDrawList& out, const Rect& r, Vec2 uvMin, Vec2 uvMax, const Color& color, const engine::Texture* tex) {
    UiQuad q;
    q.min = r.min;
    q.max = r.max;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.color = color;
    q.texture = tex;
    out.quads.push_back(q);
}

// The theme's panel cut in nine: the corners keep their drawn size, the edges stretch along one axis and
// the middle along both. A rectangle too small for two corners each way stays a plain quad (false).
bool pushPanel(UiDrawList& out, const Rect& r, const UiTheme& theme, Vec2 pixelScale, const Color& color) {
    const engine::Texture& art = *theme.panel;
    const Vec2 uvMin = theme.panelUvMin(), uvMax = theme.panelUvMax();
    const float texelsWide = (uvMax.x - uvMin.x) * static_cast<float>(art.width);
    const float texelsHigh = (uvMax.y - uvMin.y) * static_cast<float>(art.height);
    const auto slice = static_cast<float>(theme.sliceTexels);
    if (texelsWide <= 2.f * slice || texelsHigh <= 2.f * slice || theme.sliceTexels <= 0) return false;
    const Vec2 corner = theme.corner * pixelScale;
    if (r.width() < 2.f * corner.x || r.height() < 2.f * corner.y) return false;
    const float xs[4] = {r.min.x, r.min.x + corner.x, r.max.x - corner.x, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + corner.y, r.max.y - corner.y, r.max.y};
    const float su = slice / static_cast<float>(art.width);
    const float sv = slice / static_cast<float>(art.height);
    const float us[4] = {uvMin.x, uvMin.x + su, uvMax.x - su, uvMax.x};
    const float vs[4] = {uvMax.y, uvMax.y - sv, uvMin.y + sv, uvMin.y};  // v runs down the texture, y up the screen
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            pushQuad(out, Rect{Vec2{xs[col], ys[row]}, Vec2{xs[col + 1], ys[row + 1]}}, Vec2{us[col], vs[row]},
                     Vec2{us[col + 1], vs[row + 1]}, color, &art);
        }
    }
    return true;
}

// Maps the uv of a whole sprite (0..1 both ways) into the part of the texture the image shows.
struct UvMap {
    Vec2 offset{0.f, 0.f};
    Vec2 scale{1.f, 1.f};
    Vec2 operator()(Vec2 uv) const { return offset + uv * scale; }
};

// A point on the border of the unit square [-1,1]^2 in the direction of `radians`.
Vec2 squareBorder(float radians) {
    const Vec2 d{std::cos(radians), std::sin(radians)};
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

// Between two consecutive multiples of 45 degrees the square's border is one straight segment, so a
// sweep cut at those angles is covered exactly by triangles from the centre: at most 8 of them.
void pushRadial(UiDrawList& out, const Rect& r, float amount, int origin, bool clockwise, const Color& color,
                const engine::Texture* tex, const UvMap& map) {
    const float startDegrees[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    const float start = startDegrees[std::clamp(origin, 0, 3)];
    const float direction = clockwise ? -1.f : 1.f;
    const float total = amount * 360.f;
    const Vec2 centre = r.center();
    const Vec2 half = r.size() * 0.5f;
    auto toScreen = [&](Vec2 q) { return centre + q * half; };
    auto toUv = [&map](Vec2 q) { return map(Vec2{(q.x + 1.f) * 0.5f, 1.f - (q.y + 1.f) * 0.5f}); };

    for (float swept = 0.f; swept < total - 1e-4f; swept += 45.f) {
        const float a = (start + direction * swept) * kPi / 180.f;
        const float b = (start + direction * std::min(swept + 45.f, total)) * kPi / 180.f;
        Vec2 qa = squareBorder(a), qb = squareBorder(b);
        if (clockwise) std::swap(qa, qb);  // keep the corners counter-clockwise
        UiQuad q;
        q.useCorners = true;
        q.corners[0] = toScreen({0.f, 0.f});
        q.corners[1] = toScreen(qa);
        q.corners[2] = toScreen(qb);
        q.corners[3] = q.corners[2];
        q.cornerUv[0] = toUv({0.f, 0.f});
        q.cornerUv[1] = toUv(qa);
        q.cornerUv[2] = toUv(qb);
        q.cornerUv[3] = q.cornerUv[2];
        q.min = glm::min(q.corners[0], glm::min(q.corners[1], q.corners[2]));
        q.max = glm::max(q.corners[0], glm::max(q.corners[1], q.corners[2]));
        q.color = color;
        q.texture = tex;
        out.quads.push_back(q);
    }
}

}  // namespace

void Image::describe(Describe<Image>& d) {
    describeGraphic(d);
    d.field("sprite", &Image::sprite)
        .field("themed", &Image::themed)
        .field("imageType", &Image::imageType)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::m_fillAmount)
        .field("spriteRect", &Image::spriteRect)
        .field("preserveAspect", &Image::preserveAspect);
}

void Image::setFillAmount(float amount) {
    // NaN compares false both ways; treat it as empty rather than letting it reach the geometry.
    m_fillAmount = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

void Image::onCreate() { setFillAmount(m_fillAmount); }

void Image::draw(const DrawArgs& args) const {
    const Color c = color * args.tint;
    if (c.a <= 0.f || !args.out) return;
    const engine::Texture* tex = sprite.get();
    UvMap map;
    Vec2 pictureSize{0.f, 0.f};
    if (tex && tex->width > 0 && tex->height > 0) {
        const Vec2 texels{static_cast<float>(tex->width), static_cast<float>(tex->height)};
        pictureSize = texels;
        if (spriteRect.z > 0.f && spriteRect.w > 0.f) {
            map.offset = Vec2{spriteRect.x, spriteRect.y} / texels;
            map.scale = Vec2{spriteRect.z, spriteRect.w} / texels;
            pictureSize = Vec2{spriteRect.z, spriteRect.w};
        }
    }
    const UiTheme* theme = args.theme && args.theme->panel ? args.theme : nullptr;
    // A plain colour drawn from the theme's white texel shares the panels' texture, so a run of plates,
    // gauges and pictures is one draw.
    if (!tex && theme && theme->hasWhite()) {
        tex = theme->panel.get();
        map.offset = theme->whiteUv();
        map.scale = Vec2{0.f, 0.f};
    }
    Rect r = args.rect;
    if (preserveAspect && pictureSize.x > 0.f && pictureSize.y > 0.f && r.width() > 0.f && r.height() > 0.f) {
        const float aspect = pictureSize.x / pictureSize.y;
        Vec2 size = r.size();
        if (size.x / size.y > aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        const Vec2 centre = r.center();
        r = Rect{centre - size * 0.5f, centre + size * 0.5f};
    }
    if (imageType == ImageType::Simple) {
        if (!sprite && themed && theme && pushPanel(*args.out, r, *theme, args.pixelScale, c)) return;
        pushQuad(*args.out, r, map(kUvBottomLeft), map(kUvTopRight), c, tex);
        return;
    }

    const float f = std::clamp(m_fillAmount, 0.f, 1.f);
    if (f <= 0.f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            Rect part = r;
            Vec2 uvMin = kUvBottomLeft, uvMax = kUvTopRight;
            if (fillOrigin == 1) {
                part.min.x = r.max.x - r.width() * f;
                uvMin.x = 1.f - f;
            } else {
                part.max.x = r.min.x + r.width() * f;
                uvMax.x = f;
            }
            pushQuad(*args.out, part, map(uvMin), map(uvMax), c, tex);
            break;
        }
        case FillMethod::Vertical: {
            Rect part = r;
            Vec2 uvMin = kUvBottomLeft, uvMax = kUvTopRight;
            if (fillOrigin == 1) {
                part.min.y = r.max.y - r.height() * f;
                uvMin.y = f;
            } else {
                part.max.y = r.min.y + r.height() * f;
                uvMax.y = 1.f - f;
            }
            pushQuad(*args.out, part, map(uvMin), map(uvMax), c, tex);
            break;
        }
        case FillMethod::Radial360:
            if (f >= 1.f) pushQuad(*args.out, r, map(kUvBottomLeft), map(kUvTopRight), c, tex);
            else pushRadial(*args.out, r, f, fillOrigin, fillClockwise, c, tex, map);
            break;
    }
}

}  // namespace engine::ui
