/*
 * Turns shots into projectile copies or a timed effect, and keeps the reload of each slot in the
 * fill amount of its gauge image. Shoot first writes the victim tag and aim into the template and
 * turns the spawn points, then either creates the copies or starts PowerAttack. Both paths can
 * empty the gauge and raise Reset_Attack, which wakes onUpdate; that refills the gauges frame by
 * frame and lowers the flag once no slot is still reloading.
 */
#include "game/player/ProjectileController.h"

#include <algorithm>

#include "game/player/AimAssist.h"
#include "game/player/Projectile.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/character/Damage.h"
#include "platform/packages/character/Health.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

/// Entry 0 of the template's damage tag list names who its copies hurt.
void setDamagedTag(engine::SceneObject& prefab, const char* tag) {
    auto* damage = prefab.getComponent<engine::character::Damage>();
    if (!damage) return;
    // Only entry 0 is overwritten, so further tags in the list keep being hurt; an empty list
    // gains its first entry.
    if (damage->tags.empty()) {
        damage->tags.emplace_back(tag);
    } else {
        damage->tags[0] = tag;
    }
}

void setPressBinding(engine::ui::Image& gauge, bool on) {
    if (auto* button = gauge.object().getComponentInParent<engine::touch::TouchButton>()) {
        button->setPressBindingEnabled(on);
    }
}

}  // namespace

void ProjectileSlot::describe(engine::Describe<ProjectileSlot>& d) {
    d.field("prefab", &ProjectileSlot::prefab)
        .field("spawnPoints", &ProjectileSlot::spawnPoints)
        .field("Fill_Image", &ProjectileSlot::Fill_Image)
        .field("resetTime", &ProjectileSlot::resetTime)
        .field("useActive", &ProjectileSlot::useActive);
}

void ProjectileController::describe(engine::Describe<ProjectileController>& d) {
    d.field("projectiles", &ProjectileController::projectiles)
        .field("ShooterTag", &ProjectileController::ShooterTag)
        .method("Shoot", &ProjectileController::Shoot);
}

void ProjectileController::onFirstFrame() {
    // Without an AimAssist on this object the reference stays as it is, and an empty one makes
    // Shoot fire straight ahead.
    if (auto* a = object().getComponent<AimAssist>()) aim = a;
    resetting.assign(projectiles.size(), false);
}

// The two kinds of slot wait differently. An ordinary slot looks only at its own gauge, so slot 1
// may fire while slot 0 refills. A power slot waits on the shared Reset_Attack, so it is refused
// until the reloads of all slots have ended.
void ProjectileController::Shoot(int index) {
    if (index < 0 || index >= static_cast<int>(projectiles.size())) {
        engine::logf("ProjectileController on {}: there is no attack slot {}", object().path(), index);
        return;
    }
    ProjectileSlot& p = projectiles[static_cast<std::size_t>(index)];
    if (!p.prefab) return;
    // A destroyed form's buttons and keys may still arrive until the failure panel: it fires nothing.
    if (const auto* health = engine::character::findHealth(object()); health && health->isDead()) return;
    // A reloading slot's touch button produces no key, but a keyboard key or a designer call still
    // arrives here: the gauge holds those back too, so every path waits for the same reload.
    if (!p.useActive && p.resetTime > 0.f && p.Fill_Image && p.Fill_Image->fillAmount() < 1.f) return;
    engine::SceneObject& prefab = *p.prefab;
    Projectile* settings = prefab.getComponent<Projectile>();

    // Tag and aim must be written before instantiate, because each copy starts from what the
    // template holds at that moment.
    if (ShooterTag == "Player") {
        setDamagedTag(prefab, "Enemy");
        if (!p.useActive) {
            engine::SceneObject* target = aim && aim->target ? aim->target.get() : nullptr;
            for (auto& point : p.spawnPoints) {
                if (!point) continue;
                // The spawn point itself is turned, since its rotation becomes the launch rotation
                // of the copy. A template without Projectile settings is therefore still aimed,
                // but does not home.
                if (target) {
                    point->transform().lookAt(target->transform().position());
                    if (settings) {
                        // A cluster bomb stays one: it falls on the target and bursts there.
                        if (settings->projectileType != ProjectileType::ClusterBomb) {
                            settings->projectileType = ProjectileType::Seeker;
                        }
                        settings->FollowSpecific = true;
                        settings->SpecificTarget = target;
                    }
                } else {
                    // Undoes the lookAt of an earlier aimed shot; otherwise the point would keep
                    // facing where the last target stood.
                    point->transform().setLocalRotation(engine::kIdentity);
                    if (settings) {
                        if (settings->projectileType != ProjectileType::ClusterBomb) {
                            settings->projectileType = ProjectileType::Standard;
                        }
                        settings->FollowSpecific = false;
                    }
                }
            }
        }
    } else if (ShooterTag == "Enemy") {
        setDamagedTag(prefab, "Player");
        if (engine::SceneObject* player = world().findWithTag("Player")) {
            for (auto& point : p.spawnPoints) {
                if (point) point->transform().lookAt(player->transform().position());
            }
        }
    }

    if (p.useActive) {
        if (!Reset_Attack) {
            engine::log("inShoot");
            startRoutine(PowerAttack(index));
        }
        return;
    }

    // Reached by ordinary slots only. Empty spawn points are skipped, so a slot with three points
    // of which one is empty launches two copies.
    engine::log("inShoot");
    for (auto& point : p.spawnPoints) {
        if (!point) continue;
        world().instantiate(prefab, point->transform().position(), point->transform().rotation());
    }
    // A slot with no gauge or no positive reload time never enters a reload and can fire again on
    // the next call.
    if (p.resetTime > 0.f && p.Fill_Image) {
        setPressBinding(*p.Fill_Image, false);
        p.Fill_Image->setFillAmount(0.f);
        Reset_Attack = true;
    }
}

engine::Routine ProjectileController::PowerAttack(int index) {
    ProjectileSlot& p = projectiles[static_cast<std::size_t>(index)];
    // Holds its own reference to the effect across the wait, so that nothing after it reads the
    // slot, whose storage could move if the table changed meanwhile.
    engine::Ref<engine::SceneObject> effect = p.prefab;
    if (p.Fill_Image) {
        p.Fill_Image->setFillAmount(0.f);
        setPressBinding(*p.Fill_Image, false);
    }
    Reset_Attack = true;
    if (effect) effect->setActive(true);
    co_await engine::waitSeconds(kPowerAttackSeconds);
    if (effect) effect->setActive(false);
}

bool ProjectileController::checkReset() const {
    return std::any_of(resetting.begin(), resetting.end(), [](bool b) { return b; });
}

void ProjectileController::onUpdate() {
    if (!Reset_Attack) return;
    const float dt = world().time().deltaTime;
    // Matches the flags to a table that changed size after the first frame; added slots start as
    // not reloading.
    if (resetting.size() != projectiles.size()) resetting.resize(projectiles.size(), false);
    for (std::size_t j = 0; j < projectiles.size(); ++j) {
        ProjectileSlot& p = projectiles[j];
        // A full gauge means the slot is ready, so it is neither advanced nor marked.
        if (!p.Fill_Image || p.Fill_Image->fillAmount() >= 1.f) continue;
        resetting[j] = true;
        // A slot without a positive reload time has nothing to count down: it is full at once.
        const float step = p.resetTime > 0.f ? dt / p.resetTime : 1.f;
        // With resetTime 2 and a frame of 0.02 s the step is 0.01, so the gauge fills in about 100
        // frames.
        p.Fill_Image->setFillAmount(p.Fill_Image->fillAmount() + step);
        if (p.Fill_Image->fillAmount() >= 1.f) {
            // The button produces its key again in the same frame in which the gauge test in Shoot
            // starts to pass.
            setPressBinding(*p.Fill_Image, true);
            p.Fill_Image->setFillAmount(1.f);
            resetting[j] = false;
        }
    }
    // Falls to false only when the last reloading slot is full, after which onUpdate returns at
    // once until the next shot.
    Reset_Attack = checkReset();
}

}  // namespace game
