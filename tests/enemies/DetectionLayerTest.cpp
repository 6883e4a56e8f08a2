// Detection spheres meet only the player: the enemy templates put them on the detector layer, the
// player's forms keep every collider on the player's layer, and a crowd of robots from the game's
// template forms no pairs among its spheres while each sphere still sees the player come and go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/AIController.h"
#include "enemies/EnemyDetector.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "support/TestWorld.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using testing_support::TestWorld;

// Checks in two stages that detection spheres interact with the player alone. First the templates
// are inspected for the layers of their colliders and detectors. Then a crowd of robots is
// instantiated from one of them, and the physics engine's own pair list is searched for spheres
// paired with something else. Moving the player into and out of the crowd finally shows that the
// filtering did not stop the spheres from noticing it.
TEST(DetectionLayer, TemplatesPutSpheresAndThePlayersCollidersOnTheirLayers) {
    TestWorld tw(TestWorld::Options::game());
    struct Case {
        const char* templ;
        bool player;  // every collider on the player's layer; otherwise every detector on its own
    };
    const Case cases[] = {{"templates/PlayerRobot", true}, {"templates/PlayerCar", true},
                          {"templates/PlayerJet", true},   {"templates/EnemyRobot", false},
                          {"templates/EnemyCar", false},   {"templates/EnemyTank", false},
                          {"templates/EnemyJet", false}};
    for (const Case& c : cases) {
        SceneObject* root = tw->templateObject(c.templ);
        ASSERT_NE(root, nullptr) << c.templ;
        if (c.player) {
            std::vector<engine::physics::Collider*> colliders;
            root->getComponentsInChildren(colliders, true);
            // An empty list would let the loop below pass without checking anything.
            EXPECT_FALSE(colliders.empty()) << c.templ;
            for (engine::physics::Collider* col : colliders) {
                EXPECT_EQ(col->object().layer(), game::kPlayerLayer) << c.templ << ": " << col->object().path();
            }
        } else {
            std::vector<game::EnemyDetector*> detectors;
            root->getComponentsInChildren(detectors, true);
            EXPECT_EQ(detectors.size(), 1u) << c.templ;
            for (game::EnemyDetector* d : detectors) {
                EXPECT_EQ(d->object().layer(), game::kDetectorLayer) << c.templ << ": " << d->object().path();
            }
        }
    }
}

// Bullet's pairs that hold a detection sphere and anything but the player.
int detectorPairsWithOthers(engine::physics::PhysicsWorld& physics, const SceneObject& player) {
    // Bullet's pair cache lists objects whose bounding boxes overlap and whose collision filters
    // accept each other. It therefore shows what the layers let through, even where the shapes do
    // not touch.
    btOverlappingPairCache* cache = physics.impl().world.getPairCache();
    int n = 0;
    for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& pair = cache->getOverlappingPairArray()[i];
        const auto* a = engine::physics::bodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const auto* b = engine::physics::bodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        // Entries that do not resolve to a body on both sides cannot be classified and are
        // skipped.
        if (!a || !b) continue;
        auto isDetector = [](const engine::physics::Body* body) {
            return body->collider && body->collider->object().getComponent<game::EnemyDetector>();
        };
        // Compares the root, so a collider anywhere in the player's hierarchy counts as the
        // player. A detector, by contrast, must sit on the collider's own object.
        auto isPlayer = [&](const engine::physics::Body* body) {
            return body->collider && &body->collider->root() == &player;
        };
        // A pair of two detectors satisfies both halves but is still counted once.
        if ((isDetector(a) && !isPlayer(b)) || (isDetector(b) && !isPlayer(a))) ++n;
    }
    return n;
}

TEST(DetectionLayer, ACrowdsSpheresMeetOnlyThePlayer) {
    TestWorld tw(TestWorld::Options::game());
    // The player starts at (90, 90), more than 110 m from the nearest robot and so well outside
    // the 30 m spheres.
    tw.loadJson(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200],
       "components": [{"type": "BoxCollider", "navigationStatic": true}]},
      {"name": "Player", "tag": "Player", "layer": 8, "position": [90, 0, 90], "components": [
        {"type": "Health", "currentHealth": 1e9, "maxHealth": 1e9},
        {"type": "CharacterMover", "radius": 0.5, "height": 2}]}
    ]})");
    SceneObject* player = tw->find("Player");
    SceneObject* robot = tw->templateObject("templates/EnemyRobot");
    constexpr int kRobots = 16;
    std::vector<game::AIController*> robots;
    for (int i = 0; i < kRobots; ++i) {
        // Lays the robots out four to a row, 3 m apart: number 6 stands at x = 6, z = 3. The whole
        // grid spans 9 m, so all the spheres overlap one another; unfiltered, they alone would
        // make 16 * 15 / 2 = 120 pairs.
        const Vec3 at{static_cast<float>(i % 4) * 3.f, 0.f, static_cast<float>(i / 4) * 3.f};
        robots.push_back(tw->instantiate(*robot, at, engine::kIdentity)->getComponent<game::AIController>());
    }
    tw.step(10);
    auto* physics = tw->service<engine::physics::PhysicsWorld>();
    EXPECT_EQ(detectorPairsWithOthers(*physics, *player), 0) << "16 spheres of 30 m around 16 robots";
    engine::CensusFigures figures;
    physics->addCensus(figures);
    for (const engine::CensusFigure& f : figures) {
        if (f.name == "ignored collision pairs") {
            // Zero means the unwanted pairs did not form at all, as opposed to being formed and
            // then discarded.
            EXPECT_EQ(f.count, 0u) << "nothing was met that had to be ignored";
        }
    }
    // Establishes that nothing is detected yet, so the detections below come from moving the
    // player.
    for (game::AIController* ai : robots) EXPECT_FALSE(ai->isEnemyDetected);

    // The middle of the grid: the corner robots are about 6.4 m away, far inside their 30 m range.
    player->transform().setPosition({4.5f, 0.f, 4.5f});
    tw.step(2);
    for (game::AIController* ai : robots) EXPECT_TRUE(ai->isEnemyDetected) << "every sphere holds the player";
    // Exactly one line per robot, although two frames ran: entering is reported once and not on
    // every frame of the stay.
    EXPECT_EQ(enemies_test::countLines(tw.log(), "FPS detected"), kRobots);
    // Jumps straight out of every sphere, with no path through their edges; each robot must still
    // report one exit.
    player->transform().setPosition({150.f, 0.f, 150.f});
    tw.step(2);
    EXPECT_EQ(enemies_test::countLines(tw.log(), "FPS exit"), kRobots);
}

}  // namespace
