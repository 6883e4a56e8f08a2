#pragma once

#include <cstdint>

#include "platform/core/MathUtil.h"

namespace engine {

/// The world's seeded random source. Its own generator and mapping (not the standard library's
/// distributions), so a seed gives the same sequence on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    /// Integer in [minInclusive, maxExclusive); answers min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Float in [min, max], both ends inclusive.
    float range(float min, float max);
    /// Float in [0, 1].
    float value();
    /// Point inside the unit sphere.
    Vec3 insideUnitSphere();
    std::uint32_t nextU32();

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_inc = 0;
};

}  // namespace engine
