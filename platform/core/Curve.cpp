/*
 * Evaluates a curve by finding the first key at or after the time and easing towards it from the
 * key before.
 */
#include "platform/core/Curve.h"

#include "platform/core/Registry.h"

namespace engine {

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Vec2& a = keys[i - 1];
        const Vec2& b = keys[i];
        if (t > b.x) continue;
        const float span = b.x - a.x;
        if (span <= 0.f) return b.y;
        // With keys (0, 1) and (1, 0), t = 0.25 gives u = 0.25, s = 0.15625 and the result
        // 0.84375.
        const float u = (t - a.x) / span;
        const float s = u * u * (3.f - 2.f * u);
        return a.y + (b.y - a.y) * s;
    }
    return keys.back().y;
}

Curve Curve::easeOut() { return Curve{{Vec2{0.f, 1.f}, Vec2{1.f, 0.f}}}; }

void Curve::describe(Describe<Curve>& d) { d.field("keys", &Curve::keys); }

}  // namespace engine
