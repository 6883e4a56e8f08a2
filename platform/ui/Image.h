#pragma once

#include <memory>

#include "platform/ui/Graphic.h"

namespace engine {
struct Texture;
}

namespace engine::ui {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

/// A coloured rectangle, optionally showing a sprite (a whole texture), optionally filled partway:
/// horizontally, vertically or radially (a clock sweep) — health bars, reload gauges, loading bars.
class Image : public Graphic {
public:
    /// The picture; none draws the plain colour.
    std::shared_ptr<engine::Texture> sprite;
    /// The part of the sprite shown, in texels: x and y from its top-left corner, then width and height.
    /// A zero size shows the whole sprite. Pictures packed in one texture draw in one batch.
    Vec4 spriteRect{0.f, 0.f, 0.f, 0.f};
    /// Named so because "type" names the component in designer data.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Shrinks the drawn rectangle to the sprite's proportions, centred, so the whole picture shows undistorted.
    bool preserveAspect = false;
    /// A plain rectangle (no sprite, not filled) draws as the UI theme's panel; false keeps it flat
    /// (full-screen shades, bars that must meet the screen's edge).
    bool themed = true;

    static void describe(Describe<Image>& d);

    float fillAmount() const { return m_fillAmount; }
    /// Kept within 0..1, so a gauge that adds dt / reloadTime each frame stops at exactly 1.
    void setFillAmount(float amount);

    void onCreate() override;
    void draw(const DrawArgs& args) const override;

private:
    float m_fillAmount = 1.f;
};

}  // namespace engine::ui
