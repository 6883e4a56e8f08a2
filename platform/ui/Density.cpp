/*
 * Holds one process-wide pixels-per-dp value and converts or parses candidates for it. Neither
 * fromDpi nor parse stores its result; the caller passes it to setPixelsPerDp.
 */
#include "platform/ui/Density.h"

#include <charconv>
#include <cmath>
#include <string>

namespace engine::ui {
namespace {

float g_pixelsPerDp = 1.f;

// Below half a pixel per dp (80 dpi) or above 8 (1280 dpi) no real screen lies.
constexpr float kLowest = 0.5f;
constexpr float kHighest = 8.f;

}  // namespace

float Density::pixelsPerDp() { return g_pixelsPerDp; }

bool Density::setPixelsPerDp(float pixelsPerDp) {
    // Looser than parse: any finite positive value is taken, even outside 0.5 to 8.
    if (!std::isfinite(pixelsPerDp) || pixelsPerDp <= 0.f) return false;
    g_pixelsPerDp = pixelsPerDp;
    return true;
}

std::optional<float> Density::fromDpi(float dpi) {
    if (!std::isfinite(dpi) || dpi <= 0.f) return std::nullopt;
    return dpi / 160.f;
}

std::optional<float> Density::parse(std::string_view text) {
    const std::string s(text);
    float v = 0.f;
    const char* first = s.c_str();
    const char* last = first + s.size();
    const auto [ptr, ec] = std::from_chars(first, last, v);
    // The whole text must be consumed, so "2.625" passes and "2.5x" fails; from_chars also reads
    // "inf" and "nan", hence the finite check.
    if (s.empty() || ec != std::errc() || ptr != last || !std::isfinite(v) || v < kLowest || v > kHighest) {
        return std::nullopt;
    }
    return v;
}

}  // namespace engine::ui
