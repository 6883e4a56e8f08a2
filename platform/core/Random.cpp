/*
 * Draws pseudo-random integers, floats and points from one 64-bit state. Each draw ends in
 * nextU32, so the number and order of calls decide what later calls return; reseed starts the
 * sequence again.
 */
#include "platform/core/Random.h"

namespace engine {

// PCG32 (O'Neill): small, fast and with well-understood statistics.
void Random::reseed(std::uint64_t seed) {
    m_state = 0;
    m_inc = (seed << 1u) | 1u;
    nextU32();
    m_state += seed ^ 0x853c49e6748fea9bULL;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits first, since a large maximum minus a negative minimum overflows int. A
    // draw of 2147483648 with span 6 gives offset 3.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive +
                            static_cast<std::int64_t>((static_cast<std::uint64_t>(nextU32()) * span) >> 32u));
}

float Random::value() { return static_cast<float>(nextU32() / 4294967295.0); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, which fixes the x, y, z draw order.
        const Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace engine
