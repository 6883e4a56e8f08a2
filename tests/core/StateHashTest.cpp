// The state hash of a world: a NaN in a pose hashes alike whatever its sign and payload, since x86-64
// makes its default NaN negative (0xffc00000) and aarch64 positive (0x7fc00000).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

float floatOf(std::uint32_t bits) {
    float f = 0.f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::uint64_t hashWithX(TestWorld& tw, engine::SceneObject& o, float x) {
    o.transform().setPosition({x, 2.f, 3.f});
    return tw->stateHash();
}

TEST(StateHashTest, EveryNaNHashesAsOne) {
    TestWorld tw;
    engine::SceneObject* o = tw->createObject("Drifter");
    ASSERT_NE(o, nullptr);
    const std::uint64_t x86 = hashWithX(tw, *o, floatOf(0xffc00000u));
    const std::uint64_t arm = hashWithX(tw, *o, floatOf(0x7fc00000u));
    const std::uint64_t payload = hashWithX(tw, *o, floatOf(0x7fc00123u));
    EXPECT_EQ(x86, arm);
    EXPECT_EQ(x86, payload);
    EXPECT_NE(x86, hashWithX(tw, *o, 1.f)) << "a number is not a NaN";
}

}  // namespace
