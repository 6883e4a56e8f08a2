/*
 * Exposes two methods through describe(), each of which loads one scene by its build index.
 */
#include "progression/test.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {

void test::describe(engine::Describe<test>& d) { d.method("Scene", &test::Scene).method("Scene1", &test::Scene1); }

void test::Scene() { world().loadScene(0); }

void test::Scene1() { world().loadScene(1); }

}  // namespace game
