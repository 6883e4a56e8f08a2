#include "platform/core/Noise.h"

#include <algorithm>

#include <stb_perlin.h>

namespace engine {

float perlinNoise(float x, float y) {
    // stb's gradient noise lies roughly in -1..1; a plane at z = 0 gives a two-dimensional slice.
    // The lattice wraps every 256 units, which the callers' smooth walks never notice.
    const float n = stb_perlin_noise3(x, y, 0.f, 0, 0, 0);
    return std::clamp(0.5f * (n + 1.f), 0.f, 1.f);
}

}  // namespace engine
