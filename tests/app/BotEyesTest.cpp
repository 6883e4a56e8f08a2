// The human-limited bot's eyes: they know an enemy only while it is on the screen or a dot on the
// minimap, and take in what they see about a quarter of a second late; the exact eyes see every
// marked enemy where it is.

#include <vector>

#include "app/bot/BotEyes.h"
#include "platform/packages/minimap/MinimapController.h"
#include "platform/packages/minimap/MinimapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::Vec3;

// Checks which enemies app::BotEyes reports, and how late, in a small scene of a player, a main
// camera and a minimap. SetUp() builds the scene, enemy() places targets, lookFor() runs the eyes
// and the world together frame by frame, and find() picks one enemy out of the last view. The eyes
// object keeps its memory between calls and lookFor() moves the shared world on, so successive
// looks within a test form one continuous timeline.
class BotEyesTest : public UiFixture {
protected:
    void SetUp() override {
        engine::Screen::setSize(1280, 720);
        player = tw.make("Player");
        auto* cam = tw.makeWith<engine::render::Camera>("Camera");
        cam->object().setTag("MainCamera");
        // The camera stands behind the origin and faces along positive z, so an enemy at z = 30 is
        // in front of it and one at z = -30 is behind its back.
        cam->transform().setPosition(Vec3(0.f, 2.f, -5.f));
        cam->transform().lookAt(Vec3(0.f, 1.f, 10.f));
        canvas = makeCanvas("HUD");
        map = makeWidget<engine::minimap::MinimapController>("Minimap", &canvas->object(), {500.f, 250.f},
                                                             {200.f, 200.f});
        map->target = player;
        // The distances in the tests are chosen around this range: an enemy at z = -30 counts as
        // on the map, those at z = 100 and z = -150 as off it.
        map->range = 60.f;
    }
    // The tag is set in every case but the marker is optional, so a test can make a tagged object
    // that even the exact eyes must leave out.
    engine::SceneObject* enemy(const char* name, Vec3 at, bool marked = true) {
        engine::SceneObject* e = tw.make(name);
        e->setTag("Enemy");
        e->transform().setPosition(at);
        if (marked) tw.add<engine::minimap::MinimapMarker>(e);
        return e;
    }
    // The eyes' view after `seconds` of looking every frame.
    std::vector<app::BotEyes::Sighting> lookFor(app::BotEyes& eyes, double seconds) {
        std::vector<app::BotEyes::Sighting> seen;
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            // The eyes get the world's clock, while t only counts the looks, about 30 for half a
            // second. The same vector goes in every frame and the tests rely on look() replacing
            // its contents: an enemy forgotten partway through a call must be missing at the end.
            eyes.look(tw.world(), tw->time().realtimeSinceStartup, seen);
            tw.step();
        }
        return seen;
    }
    // The result points into the vector passed in. A view whose position is read must therefore be
    // held in a variable; a temporary serves only for a null check within one expression.
    static const app::BotEyes::Sighting* find(const std::vector<app::BotEyes::Sighting>& seen,
                                              const engine::SceneObject* e) {
        for (const auto& s : seen) {
            if (s.enemy == e) return &s;
        }
        return nullptr;
    }

    engine::SceneObject* player = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::minimap::MinimapController* map = nullptr;
};

TEST_F(BotEyesTest, APersonKnowsOnlyTheEnemiesOnTheScreenOrTheMinimap) {
    engine::SceneObject* ahead = enemy("Ahead", {2.f, 0.f, 30.f});
    engine::SceneObject* behindNear = enemy("BehindNear", {0.f, 0.f, -30.f});   // off screen, on the map
    engine::SceneObject* behindFar = enemy("BehindFar", {0.f, 0.f, -150.f});    // off screen and off the map
    engine::SceneObject* farAhead = enemy("FarAhead", {0.f, 0.f, 400.f});       // on screen, a speck
    engine::SceneObject* traffic = enemy("Traffic", {-2.f, 0.f, 20.f}, false);  // no marker: not a target
    struct Case {
        bool human;
        std::vector<const engine::SceneObject*> known, unknown;
    };
    for (const Case& c : {Case{true, {ahead, behindNear}, {behindFar, farAhead, traffic}},
                          Case{false, {ahead, behindNear, behindFar, farAhead}, {traffic}}}) {
        SCOPED_TRACE(c.human ? "human" : "exact");
        // Fresh eyes for each case keep what the human eyes saw from counting for the exact ones.
        app::BotEyes eyes(c.human, 3);
        const auto seen = lookFor(eyes, 0.5);
        for (const auto* e : c.known) EXPECT_TRUE(find(seen, e)) << e->name();
        for (const auto* e : c.unknown) EXPECT_FALSE(find(seen, e)) << e->name();
    }
}

TEST_F(BotEyesTest, APersonSeesAMoveAQuarterSecondLateAndRemembersWhereAnEnemyWent) {
    engine::SceneObject* e = enemy("Enemy", {0.f, 0.f, 20.f});
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // The round before left the enemy at z = -300, so it has to be put back in view first.
        e->transform().setPosition(Vec3(0.f, 0.f, 20.f));
        app::BotEyes eyes(true, seed);
        EXPECT_TRUE(lookFor(eyes, 0.1).empty()) << "nothing is taken in at once";
        ASSERT_TRUE(find(lookFor(eyes, 0.4), e));

        e->transform().setPosition(Vec3(6.f, 0.f, 20.f));
        // The old x at 0.15 seconds and the new one after 0.2 more confine the delay: the move
        // must be taken in between about 0.15 and 0.35 seconds after it happens.
        const auto early = lookFor(eyes, 0.15);
        ASSERT_TRUE(find(early, e));
        EXPECT_FLOAT_EQ(find(early, e)->position.x, 0.f) << "the move is not seen yet";
        const auto late = lookFor(eyes, 0.2);
        ASSERT_TRUE(find(late, e));
        EXPECT_FLOAT_EQ(find(late, e)->position.x, 6.f);

        // Out of sight and off the map it is looked for where it was last seen, for a while.
        e->transform().setPosition(Vec3(0.f, 0.f, -300.f));
        // A whole second is well past the delay, so z = 20 here comes from memory and not from a
        // late view of the move to z = -300.
        const auto gone = lookFor(eyes, 1.0);
        ASSERT_TRUE(find(gone, e));
        EXPECT_FLOAT_EQ(find(gone, e)->position.z, 20.f);
        EXPECT_FALSE(find(lookFor(eyes, 8.0), e)) << "forgotten after a while";
    }
}

TEST_F(BotEyesTest, ADeadEnemysDotLeavesTheMapAndTheMemory) {
    engine::SceneObject* e = enemy("Enemy", {0.f, 0.f, 20.f});
    app::BotEyes eyes(true, 1);
    ASSERT_TRUE(find(lookFor(eyes, 0.5), e));
    // The enemy itself stays in front of the camera and only its marker goes. It must be dropped
    // within half a second, although an enemy merely out of sight is still remembered after a full
    // second.
    e->getComponent<engine::minimap::MinimapMarker>()->hide();
    EXPECT_FALSE(find(lookFor(eyes, 0.5), e));
}

TEST_F(BotEyesTest, ABuildingHidesAnEnemyBeyondTheMinimapButATriggerOrAMovingBodyDoesNot) {
    tw->addService(std::make_unique<engine::physics::PhysicsWorld>());
    engine::SceneObject* far = enemy("Far", {0.f, 0.f, 100.f});  // on screen, off the map
    struct Case {
        const char* between;
        bool trigger, moving, seen;
    };
    for (const Case& c : {Case{"nothing", false, false, true}, Case{"a building", false, false, false},
                          Case{"an alarm's trigger", true, false, true}, Case{"a lorry", false, true, true}}) {
        SCOPED_TRACE(c.between);
        engine::SceneObject* wall = nullptr;
        if (std::string_view(c.between) != "nothing") {
            wall = tw.make("Wall");
            // The wall crosses the line of sight: from the camera at height 2 to the enemy at z =
            // 100 the line passes z = 60 at a height of about 0.8, and the box reaches from -7 to
            // 13.
            wall->transform().setPosition(Vec3(0.f, 3.f, 60.f));
            auto* box = tw.add<engine::physics::BoxCollider>(wall);
            box->size = Vec3(40.f, 20.f, 1.f);
            box->isTrigger = c.trigger;
            // Being kinematic, the body is not pulled down out of the line of sight by gravity.
            if (c.moving) tw.add<engine::physics::Rigidbody>(wall)->isKinematic = true;
        }
        tw.step(2);
        // New eyes are needed for each case, or the enemy seen in the case before could still be
        // remembered behind the building.
        app::BotEyes eyes(true, 1);
        EXPECT_EQ(find(lookFor(eyes, 0.5), far) != nullptr, c.seen);
        if (wall) tw->remove(*wall);
        tw.step(2);
    }
}

}  // namespace
}  // namespace ui_test
