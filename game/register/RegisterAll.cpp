/*
 * Prepares the process and then each world. `registerAll` fills the type registry once, engine
 * modules before the game's own, and connects level sounds to the global audio player.
 * `addServices` is called per world and hands it a fresh set of services, configured by whether
 * the world is headless.
 */
#include "game/register/RegisterAll.h"

#include "game/ads/register.h"
#include "game/effects/AudioPlayer.h"
#include "game/effects/GlobalAudioPlayer.h"
#include "game/effects/register.h"
#include "game/level/LevelSounds.h"
#include "game/level/register.h"
#include "game/menus/register.h"
#include "game/register/ClassWide.h"
#include "game/register/PendingSaves.h"

#include "game/enemies/EnemyDetector.h"
#include "game/enemies/register.h"
#include "game/player/Projectile.h"
#include "game/player/register.h"
#include "game/progression/register.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/register.h"
#include "platform/audio/Audio.h"
#include "platform/audio/register.h"
#include "platform/core/World.h"
#include "platform/core/register.h"
#include "platform/input/Input.h"
#include "platform/input/register.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/register.h"
#include "platform/packages/adnet/AdNetworks.h"
#include "platform/packages/adnet/register.h"
#include "platform/packages/character/register.h"
#include "platform/packages/i18n/register.h"
#include "platform/packages/minimap/register.h"
#include "platform/packages/patrol/register.h"
#include "platform/packages/touch/register.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/register.h"
#include "platform/web/Web.h"

namespace game {

void registerAll() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made during registration also returns at once.
    done = true;
    engine::registerCore();
    engine::physics::registerPhysics();
    engine::nav::registerNav();
    engine::patrol::registerPatrol();
    engine::anim::registerAnim();
    engine::render::registerRender();
    engine::ui::registerUi();
    engine::input::registerInput();
    engine::touch::registerTouch();
    engine::audio::registerAudio();
    engine::character::registerCharacter();
    engine::minimap::registerMinimap();
    engine::i18n::registerI18n();
    engine::adnet::registerAdnet();
    registerPlayer();
    registerAudioFx();
    registerLevel();
    registerMenus();
    registerEnemies();
    registerProgression();
    registerAds();
    // The audio player is looked up at each call, not captured, so the hook can be installed
    // before one exists and follows a later replacement. It answers false when there is none to
    // take the sound.
    LevelSounds::playEffect = [](std::string name) {
        if (!GlobalAudioPlayer::audioPlayer) return false;
        GlobalAudioPlayer::audioPlayer->playSFX(std::move(name));
        return true;
    };
}

void addServices(engine::World& world) {
    // Order matters within a frame step: input before the UI reads pointers; physics before
    // navigation so agents see this step's colliders; animation after the updates that set parameters.
    world.addService(std::make_unique<engine::input::Input>());
    world.addService(std::make_unique<engine::ui::UiSystem>(world));
    // The world owns the service from here on; the returned reference is used to set its collision
    // layers.
    auto& physics = world.addService(std::make_unique<engine::physics::PhysicsWorld>());
    // The player's projectiles pass through one another.
    physics.setLayerCollision(kPlayerProjectileLayer, kPlayerProjectileLayer, false);
    // Each of the 32 layers is set in turn, and the pair is enabled only where the layer is the
    // player's. Detectors therefore meet nothing else, not even other detectors.
    for (int layer = 0; layer < 32; ++layer) physics.setLayerCollision(kDetectorLayer, layer, layer == kPlayerLayer);
    world.addService(std::make_unique<engine::nav::Navigation>());
    world.addService(std::make_unique<engine::anim::AnimationSystem>());
    world.addService(engine::audio::Audio::create(world, !world.headless()));
    engine::web::WebSettings web;
    // Headless worlds turn the opener off and the wait in each frame on; worlds with a display do
    // the reverse.
    web.launchOpener = !world.headless();
    web.waitEachFrame = world.headless();
    world.addService(std::make_unique<engine::web::Web>(std::move(web)));
    world.addService(std::make_unique<engine::adnet::AdNetworks>(world));
    world.addService(std::make_unique<PendingSaves>());
    // Adding this service counts the world as live; when the last such world drops it, the
    // class-wide state is cleared.
    world.addService(std::make_unique<ClassWideReset>());
}

}  // namespace game
