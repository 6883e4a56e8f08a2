/*
 * Makes the player code known to the engine registry under the names given here, and adds two
 * sections to the play-test report. The report callbacks run later, whenever a report is made, so
 * they capture nothing and look up the level controller, the transformation and the scene roots
 * afresh each time.
 */
#include "game/player/register.h"

#include <vector>

#include "game/level/GameManager.h"
#include "game/player/ARPGcameraC.h"
#include "game/player/AimAssist.h"
#include "game/player/FlyControllerC.h"
#include "game/player/MyAttackScript.h"
#include "game/player/PlayerTransformation.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectileController.h"
#include "game/player/ProjectileSlot.h"
#include "game/player/RangeAttackController.h"
#include "game/player/TargetScript.h"
#include "game/player/TransformEvent.h"
#include "game/player/TransformGameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/ReportFields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/character/Health.h"

namespace game {

void registerPlayer() {
    engine::Registry& r = engine::registry();
    r.enumeration<ProjectileType>("ProjectileType", {{"Standard", 0}, {"Seeker", 1}, {"ClusterBomb", 2}});
    r.enumeration<DamageType>("DamageType", {{"Direct", 0}, {"Explosion", 1}});
    // The registered name differs from the C++ type name; data that refers to this record has to
    // use the registered one.
    r.record<ProjectileSlot>("myProjectile");
    r.component<ARPGcameraC>("ARPGcameraC");
    r.component<FlyControllerC>("FlyControllerC");
    r.component<AimAssist>("AimAssist");
    r.component<Projectile>("Projectile");
    r.component<ProjectileController>("ProjectileController");
    r.component<MyAttackScript>("MyAttackScript");
    r.component<RangeAttackController>("RangeAttackController");
    r.component<TransformGameObject>("TransformGameObject");
    r.component<TargetScript>("TargetScript");
    r.component<PlayerTransformation>("PlayerTransformation");
    r.component<TransformEvent>("TransformEvent");

    // The active form's body and flight, for play-test reports.
    engine::addReportField("player", [](engine::World&) -> nlohmann::json {
        const GameManager* gm = GameManager::ins.get();
        // Without a level controller, a valid form index or a body, the whole section is null
        // rather than an object with missing keys.
        if (!gm || gm->C_Player < 0 || gm->C_Player >= static_cast<int>(gm->Players.size())) return nullptr;
        const engine::SceneObject* body = gm->Players[static_cast<std::size_t>(gm->C_Player)].player.get();
        if (!body) return nullptr;
        const engine::Vec3 p = body->transform().position();
        nlohmann::json j = {{"position", {p.x, p.y, p.z}}};
        // Flight values appear only while the jet form is active and the flight controller really
        // is a FlyControllerC; for other forms these keys are absent.
        if (const auto* fc = dynamic_cast<const FlyControllerC*>(gm->flightController.get());
            fc && gm->C_Player == kJetForm) {
            j["ground_distance"] = fc->groundDistance;
            j["stamina"] = fc->Stamina;
            j["in_boost"] = fc->inBoost;
        }
        if (const auto* aim = body->getComponent<AimAssist>()) {
            j["listed_targets"] = aim->screenTargets.size();
            // A null aim_target means that the form has aim assistance but no chosen target; if
            // the key is absent, the body has no AimAssist at all.
            j["aim_target"] = aim->target ? nlohmann::json(aim->target->name()) : nlohmann::json(nullptr);
        }
        // The key is left out when no transformation instance exists, which differs from false, an
        // instance that is idle.
        if (const PlayerTransformation* t = PlayerTransformation::ins) j["transforming"] = t->inSequence();
        return j;
    });
    // Hit points of the practice targets (objects named "TargetDummy") still in the scene.
    engine::addReportField("target_dummies", [](engine::World& w) -> nlohmann::json {
        nlohmann::json list = nlohmann::json::array();
        // Walks the whole scene with an explicit stack instead of recursion. The last entry is
        // taken first, so a root with children B and C is visited as root, C, B, and the order of
        // the list follows from that.
        std::vector<const engine::Transform*> open;
        for (const engine::SceneObject* root : w.roots()) open.push_back(&root->transform());
        while (!open.empty()) {
            const engine::Transform* t = open.back();
            open.pop_back();
            // Children are pushed before the name test, so that dummies below objects of any other
            // name are still reached.
            for (const engine::Transform* c : t->children()) open.push_back(c);
            const engine::SceneObject& o = t->object();
            if (o.name() != "TargetDummy") continue;
            const auto* health = o.getComponent<engine::character::Health>();
            // A dummy without a Health component reports 0, the same as one with no hit points
            // left. Inactive dummies are listed too and told apart by the active key, which also
            // reflects their parents.
            list.push_back({{"health", health ? health->currentHealth : 0.f}, {"active", o.activeInHierarchy()}});
        }
        return list;
    });
}

}  // namespace game
