#pragma once

namespace engine {

/// Two-dimensional Perlin noise mapped to 0..1 (0.5 at whole-number lattice points): smooth in both
/// arguments, the same value for the same point on every run.
float perlinNoise(float x, float y);

}  // namespace engine
