#include "platform/ui/SafeArea.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Screen.h"

namespace engine::ui {
namespace {

Insets g_insets;

// Landscape, the notch or camera hole on the left; rounded corners and the gesture bar take a strip
// at the right and the bottom. Densities are those such phones ship with: 420 dpi on a 6.4" 20:9
// screen, 440 dpi on a 6.4" 19.5:9 one, 480 dpi on a 5" full-HD one, 320 dpi on a 4.7" 720p one and
// 640 dpi on a 5.8" 2960x1440 one. The full-HD and 720p ones are the tightest: a 1280x720 canvas unit
// is half a dp there, so 48 dp are 96 units.
constexpr ScreenShape kPhoneShapes[] = {
    {"20:9 2400x1080", 2400, 1080, {110.f, 0.f, 48.f, 48.f}, 2.625f},
    {"19.5:9 2340x1080", 2340, 1080, {132.f, 0.f, 48.f, 48.f}, 2.75f},
    {"16:9 1920x1080", 1920, 1080, {0.f, 0.f, 0.f, 0.f}, 3.f},
    {"16:9 1280x720", 1280, 720, {0.f, 0.f, 0.f, 32.f}, 2.f},
    {"18.5:9 2960x1440", 2960, 1440, {84.f, 0.f, 84.f, 64.f}, 4.f},
};

// 320 dpi, as 9.7" to 10" tablets of that resolution ship; no notch, no gesture strip in landscape.
constexpr ScreenShape kTabletShapes[] = {
    {"4:3 2048x1536", 2048, 1536, {0.f, 0.f, 0.f, 0.f}, 2.f},
};

// Shrinks a pair of opposite insets so that at least one pixel stays between them.
void fit(float& low, float& high, float span) {
    const float room = std::max(span - 1.f, 0.f);
    if (low + high <= room) return;
    const float k = (low + high) > 0.f ? room / (low + high) : 0.f;
    low *= k;
    high *= k;
}

}  // namespace

const Insets& SafeArea::insets() { return g_insets; }

void SafeArea::setInsets(const Insets& insets) {
    auto clean = [](float v) { return std::isfinite(v) ? std::max(v, 0.f) : 0.f; };
    g_insets = {clean(insets.left), clean(insets.top), clean(insets.right), clean(insets.bottom)};
}

Rect SafeArea::rect() {
    const auto w = static_cast<float>(std::max(1, Screen::width()));
    const auto h = static_cast<float>(std::max(1, Screen::height()));
    Insets i = g_insets;
    fit(i.left, i.right, w);
    fit(i.bottom, i.top, h);
    return Rect{{i.left, i.bottom}, {w - i.right, h - i.top}};
}

std::optional<Insets> SafeArea::parse(std::string_view text) {
    float v[4];
    std::size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        const std::size_t end = k < 3 ? text.find(',', at) : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        const std::string part(text.substr(at, end - at));
        const char* first = part.c_str();
        const char* last = first + part.size();
        const auto [ptr, ec] = std::from_chars(first, last, v[k]);
        if (ec != std::errc() || ptr != last || !std::isfinite(v[k]) || v[k] < 0.f || v[k] > kMaxInsetPixels) {
            return std::nullopt;
        }
        at = end + 1;
    }
    return Insets{v[0], v[1], v[2], v[3]};
}

std::span<const ScreenShape> phoneShapes() { return kPhoneShapes; }

std::span<const ScreenShape> tabletShapes() { return kTabletShapes; }

}  // namespace engine::ui
