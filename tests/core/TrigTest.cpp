// The simulation's trigonometry gives the same bits on x86-64 and on aarch64, so that a run recorded on
// one replays on the other; it stays as close to the true values as glibc's float functions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include <glm/ext/matrix_clip_space.hpp>

#include "platform/core/Trig.h"

namespace {

namespace trig = engine::trig;

std::uint32_t bitsOf(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Inputs in [-1, 1) from a fixed linear congruential sequence: the same on every machine.
class Inputs {
public:
    float next() {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) * (2.f / 16777216.f) - 1.f;
    }

private:
    std::uint32_t m_state = 12345;
};

struct ExactCase {
    const char* what;
    float got;
    float want;
};

TEST(TrigTest, KnownAnglesAreTheNearestFloats) {
    const float pi = std::numbers::pi_v<float>;
    const ExactCase cases[] = {
        {"asin(1)", trig::asin(1.f), pi / 2.f},
        {"asin(-0.5)", trig::asin(-0.5f), -pi / 6.f},
        {"acos(-1)", trig::acos(-1.f), pi},
        {"acos(1)", trig::acos(1.f), 0.f},
        {"atan(1)", trig::atan(1.f), pi / 4.f},
        {"atan2(0, -1)", trig::atan2(0.f, -1.f), pi},
        {"atan2(-0, -1)", trig::atan2(-0.f, -1.f), -pi},
        {"atan2(1, 0)", trig::atan2(1.f, 0.f), pi / 2.f},
        {"tan(0)", trig::tan(0.f), 0.f},
    };
    for (const ExactCase& c : cases) EXPECT_EQ(bitsOf(c.got), bitsOf(c.want)) << c.what << " = " << c.got;
}

// Each function within one float ulp of the double-precision value, over the ranges the game uses.
TEST(TrigTest, WithinOneUlpOfTheTrueValue) {
    Inputs in;
    for (int i = 0; i < 20000; ++i) {
        const float a = in.next();
        const float b = in.next();
        const float wide = a * 100.f;
        const float angle = a * 1.55f;
        const struct {
            const char* what;
            float got;
            double want;
        } cases[] = {{"asin", trig::asin(a), std::asin(double(a))},
                     {"acos", trig::acos(a), std::acos(double(a))},
                     {"atan", trig::atan(wide), std::atan(double(wide))},
                     {"atan2", trig::atan2(a, b), std::atan2(double(a), double(b))},
                     {"tan", trig::tan(angle), std::tan(double(angle))}};
        for (const auto& c : cases) {
            const float want = static_cast<float>(c.want);
            ASSERT_LE(std::abs(c.got - want), std::abs(std::nextafter(want, 2.f * want + 1.f) - want))
                << c.what << " of " << a << ", " << b;
        }
    }
}

// One FNV-1a digest over the bits of 100 000 results of each function. The figure was taken on x86-64
// and is the one the aarch64 build gets under qemu; glibc's float functions differ between the two on
// hundreds of these inputs (asinf 1 552, tanf 2 069 of 200 000).
TEST(TrigTest, TheSameBitsOnEveryArchitecture) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](float f) {
        const std::uint32_t b = bitsOf(f);
        for (int k = 0; k < 4; ++k) h = (h ^ ((b >> (8 * k)) & 0xffu)) * 1099511628211ULL;
    };
    Inputs in;
    for (int i = 0; i < 100000; ++i) {
        const float a = in.next();
        const float b = in.next();
        mix(trig::asin(a));
        mix(trig::acos(a));
        mix(trig::atan(a * 100.f));
        mix(trig::atan2(a, b));
        mix(trig::tan(a * 1.55f));
    }
    EXPECT_EQ(h, 0x07cd2cb9f2ac8fbcULL) << std::hex << "digest " << h;
}

TEST(TrigTest, SlerpAndPerspectiveMatchGlm) {
    const glm::quat a = glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
    const glm::quat cases[] = {glm::normalize(glm::quat(0.2f, 0.7f, 0.1f, -0.6f)),
                               glm::normalize(glm::quat(-0.8f, 0.2f, 0.3f, 0.1f)),  // the long way round
                               a};
    for (const glm::quat& b : cases) {
        for (const float t : {0.f, 0.25f, 0.5f, 1.f}) {
            const glm::quat got = trig::slerp(a, b, t);
            const glm::quat want = glm::slerp(a, b, t);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 1e-6f) << "t " << t << " component " << k;
        }
    }
    const glm::mat4 got = trig::perspective(1.0472f, 16.f / 9.f, 0.3f, 1000.f);
    const glm::mat4 want = glm::perspectiveLH_NO(1.0472f, 16.f / 9.f, 0.3f, 1000.f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(got[c][r], want[c][r], 1e-5f * std::abs(want[c][r]) + 1e-7f) << c << "," << r;
}

}  // namespace
