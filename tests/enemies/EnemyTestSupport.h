#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace enemies_test {

/// A world with every service over the small assets of these tests (tests/fixtures/enemies/assets).
inline testing_support::TestWorld::Options fixtureWorld() {
    testing_support::TestWorld::Options o = testing_support::TestWorld::Options::game();
    o.assetsDir = testing_support::fixture("enemies/assets");
    return o;
}

/// Active objects with the tag.
inline int countTagged(engine::World& world, const char* tag) {
    return static_cast<int>(world.findAllWithTag(tag).size());
}

/// Lines of the captured log equal to `line`.
inline int countLines(const engine::LogCapture& log, const std::string& line) {
    int n = 0;
    for (const std::string& l : log.lines()) n += l == line ? 1 : 0;
    return n;
}

}  // namespace enemies_test
