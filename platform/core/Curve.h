#pragma once

#include <vector>

#include "platform/core/MathUtil.h"

namespace engine {

template <class T>
class Describe;

/// A designer curve from float to float: keys (time, value) sorted by time, eased between neighbours
/// with flat tangents (smoothstep), held constant before the first key and after the last.
/// Designer data: `{"keys": [[0, 1], [1, 0]]}`.
struct Curve {
    std::vector<Vec2> keys;

    /// The value at `t`; 0 for a curve without keys.
    float evaluate(float t) const;

    /// 1 at 0 falling to 0 at 1, flat at both ends (1 - 3t² + 2t³).
    static Curve easeOut();

    static void describe(Describe<Curve>& d);
};

}  // namespace engine
