/*
 * Prepares the engine at two scopes: the modules register once per process, while input, UI and
 * physics services are created anew for each world.
 */
#include "game/RegisterAll.h"

#include "platform/core/World.h"
#include "platform/core/register.h"
#include "platform/input/Input.h"
#include "platform/packages/touch/register.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/register.h"

namespace game {

void registerAll() {
    static bool done = false;
    if (done) return;
    // Set before the registrations run, so a repeated call returns at once, even one made from
    // inside them.
    done = true;
    engine::registerCore();
    engine::physics::registerPhysics();
    engine::render::registerRender();
    engine::ui::registerUi();
    engine::touch::registerTouch();
}

void addServices(engine::World& world) {
    world.addService(std::make_unique<engine::input::Input>());
    world.addService(std::make_unique<engine::ui::UiSystem>(world));
    world.addService(std::make_unique<engine::physics::PhysicsWorld>());
}

}  // namespace game
