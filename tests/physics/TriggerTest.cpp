// Trigger reports: enter once, stay every step, exit when the overlap ends; who hears them; radius
// changes; ignored pairs; layers kept apart in the broadphase.

#include <tuple>

#include "physics/PhysicsFixture.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/TriggerRelay.h"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    // A static trigger sphere (radius 1) at the origin and a kinematic body 5 m away on +X.
    void SetUp() override {
        zone = sphere("Zone", {0, 0, 0}, 1.f, true);
        recorder(&zone->object());
        visitor = box("Visitor", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
        body = visitor->object().addComponent<Rigidbody>();
        body->isKinematic = true;
        recorder(&visitor->object());
        steps(1);
    }
    void moveVisitor(float x) { visitor->transform().setPosition({x, 0, 0}); }

    SphereCollider* zone = nullptr;
    BoxCollider* visitor = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(TriggerTest, EnterOnceStayEveryStepExitOnce) {
    EXPECT_TRUE(events.empty());
    moveVisitor(0.5f);
    steps(3);
    moveVisitor(5.f);
    steps(2);
    const std::vector<std::string> expected{
        "Zone enter Visitor", "Visitor enter Zone", "Zone stay Visitor", "Visitor stay Zone",
        "Zone stay Visitor",  "Visitor stay Zone",  "Zone exit Visitor", "Visitor exit Zone",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(TriggerTest, TouchingWithoutOverlapIsNotAnEntry) {
    // The box's near face at x = 1.01 stays just outside the sphere's surface at x = 1, closer
    // than the distance at which Bullet starts keeping contact points.
    moveVisitor(1.26f);
    steps(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, RadiusChangeTakesEffectAtTheNextStep) {
    moveVisitor(2.5f);
    steps(2);
    EXPECT_TRUE(events.empty());
    zone->radius = 3.f;
    EXPECT_TRUE(events.empty());
    steps(1);
    EXPECT_EQ(count("Zone enter Visitor"), 1);
    zone->radius = 1.f;
    steps(1);
    EXPECT_EQ(count("Zone exit Visitor"), 1);
}

TEST_F(TriggerTest, DisablingAColliderEndsItsOverlapsAtOnce) {
    moveVisitor(0.f);
    steps(1);
    events.clear();
    zone->setEnabled(false);
    // The visitor hears the exit right away; the disabled side hears nothing more.
    EXPECT_EQ(events, std::vector<std::string>{"Visitor exit Zone"});
    steps(2);
    EXPECT_EQ(events.size(), 1u);
    zone->setEnabled(true);
    steps(1);
    EXPECT_EQ(count("Zone enter Visitor"), 1);
}

TEST_F(TriggerTest, RemovingAnObjectEndsItsOverlaps) {
    moveVisitor(0.f);
    steps(1);
    events.clear();
    tw->remove(visitor->object());
    steps(1);
    // The removal happens at the end of the frame, after that frame's step still saw the overlap.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "Zone exit Visitor");
    EXPECT_EQ(count("Zone exit Visitor"), 1);
    const std::size_t seen = events.size();
    steps(2);
    EXPECT_EQ(events.size(), seen);
}

// Ignores every non-player entering, like an enemy's detection sphere does.
class PlayerOnly : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(Collider& other) override {
        auto* own = object().getComponent<SphereCollider>();
        if (!other.root().compareTag("Player")) {
            world().service<physics::PhysicsWorld>()->ignoreCollision(*own, other);
            return;
        }
        log->push_back("player in");
    }
    void onTriggerStay(Collider&) override { log->push_back("stay"); }
    void onTriggerExit(Collider&) override { log->push_back("exit"); }
};

TEST_F(TriggerTest, RemovingAColliderEndsItsIgnoredPairsAndTheOthersStay) {
    auto ignoredPairs = [&] {
        CensusFigures figures;
        physicsWorld->addCensus(figures);
        for (const CensusFigure& f : figures) {
            if (f.name == "ignored collision pairs") return f.count;
        }
        ADD_FAILURE() << "no ignored-pair figure in the physics census";
        return std::size_t{0};
    };
    physicsWorld->ignoreCollision(*zone, *visitor);
    // Each shot a detection sphere ignores must take its pair along when it goes, or the pairs pile
    // up for as long as the game runs.
    for (int i = 0; i < 3; ++i) {
        BoxCollider* shot = box("Shot", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
        steps(1);
        physicsWorld->ignoreCollision(*zone, *shot);
        EXPECT_EQ(ignoredPairs(), 2u);
        if (i == 2) {
            tw->remove(*shot);  // the collider alone, its object stays
        } else {
            tw->remove(shot->object());
        }
        steps(1);
        EXPECT_EQ(ignoredPairs(), 1u) << "shot " << i;
    }
    EXPECT_TRUE(physicsWorld->isIgnoringCollision(*zone, *visitor));
}

TEST_F(TriggerTest, AnIgnoredPairIsNeverReportedAgain) {
    auto* filter = zone->object().addComponent<PlayerOnly>();
    filter->log = &events;
    zone->object().getComponent<Recorder>()->log = nullptr;
    visitor->object().getComponent<Recorder>()->log = nullptr;
    moveVisitor(0.f);
    steps(3);
    moveVisitor(5.f);
    steps(1);
    moveVisitor(0.f);
    steps(1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(physicsWorld->isIgnoringCollision(*zone, *visitor));

    // A child collider of a "Player" root is still heard.
    SceneObject* player = make("Player", {5, 0, 0});
    player->setTag("Player");
    player->addComponent<Rigidbody>()->isKinematic = true;
    box("Hand", {5, 0, 0}, {0.2f, 0.2f, 0.2f})->transform().setParent(&player->transform());
    player->transform().setPosition({0, 0, 0});
    steps(1);
    EXPECT_EQ(events, std::vector<std::string>{"player in"});
}

TEST_F(TriggerTest, ReportsReachTheRigidBodyAboveAChildCollider) {
    // An enemy root with a rigid body, its detection sphere a child object.
    SceneObject* enemy = make("Enemy", {0, 0, 10});
    enemy->addComponent<Rigidbody>()->isKinematic = true;
    recorder(enemy);
    SphereCollider* detector = sphere("Detector", {0, 0, 10}, 2.f, true, enemy);
    recorder(&detector->object());
    SceneObject* player = make("Player", {0, 0, 20});
    player->addComponent<CharacterMover>();
    recorder(player);
    steps(1);
    player->transform().setPosition({0, 0, 11});
    steps(1);
    EXPECT_EQ(count("Detector enter Player"), 1);
    EXPECT_EQ(count("Enemy enter Player"), 1);
    EXPECT_EQ(count("Player enter Detector"), 1);
    // The enemy's own parts never report against each other.
    EXPECT_EQ(count("Enemy enter Detector"), 0);
}

TEST_F(TriggerTest, ASceneUnloadReportsNoExits) {
    // The recorder writes to a list that outlives the scene; the kept zone stays across the load.
    tw->keepAcrossLoads(zone->object());
    moveVisitor(0.f);
    steps(1);
    events.clear();
    tw.loadJson(R"({"objects": []})", "Empty");
    EXPECT_TRUE(events.empty());
    steps(2);
    EXPECT_TRUE(events.empty());
    // Reports work again in the new scene.
    SceneObject* guest = make("Guest", {0, 0, 0});
    guest->addComponent<SphereCollider>()->radius = 0.2f;
    guest->addComponent<Rigidbody>()->isKinematic = true;
    steps(1);
    EXPECT_EQ(count("Zone enter Guest"), 1);
}

TEST_F(TriggerTest, TheLayerMatrixSilencesPairsOfLayersThatDoNotCollide) {
    visitor->object().setLayer(5);
    physicsWorld->setLayerCollision(0, 5, false);
    EXPECT_FALSE(physicsWorld->layersCollide(5, 0));
    moveVisitor(0.f);
    steps(2);
    EXPECT_TRUE(events.empty());
    // Ray casts keep their own mask.
    EXPECT_TRUE(physicsWorld->raycast({0, 5, 0}, vec3::down, 10.f, physics::layerBit(5)));
    physicsWorld->setLayerCollision(5, 0, true);
    steps(1);
    EXPECT_EQ(count("Zone enter Visitor"), 1);
    physicsWorld->setLayerCollision(0, 40, false);
    EXPECT_TRUE(tw.log().containsSubstring("layers are 0 to 31"));
}

// Pairs turned away while ignored or on layers that do not collide come back when that ends, even
// with neither side moving.
TEST_F(TriggerTest, PairsComeBackWhenAnIgnoreOrALayerEndsWithoutMoving) {
    moveVisitor(0.f);
    steps(1);
    physicsWorld->ignoreCollision(*zone, *visitor);
    steps(2);
    events.clear();
    physicsWorld->ignoreCollision(*zone, *visitor, false);
    EXPECT_FALSE(physicsWorld->isIgnoringCollision(*zone, *visitor));
    steps(1);
    EXPECT_EQ(count("Zone enter Visitor"), 1);

    physicsWorld->setLayerCollision(0, 6, false);
    visitor->object().setLayer(6);
    steps(2);
    events.clear();
    visitor->object().setLayer(0);
    steps(1);
    EXPECT_EQ(count("Zone enter Visitor"), 1);
}

TEST_F(TriggerTest, StaticCollidersNeverReportToEachOther) {
    box("Rock", {0.5f, 0, 0}, {1, 1, 1});
    sphere("Pond", {0, 0.5f, 0}, 1.f, true);
    steps(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, HandlersMayDisableWhatTheyAreToldAbout) {
    class Closer : public Component {
    public:
        void onTriggerEnter(Collider& other) override { other.setEnabled(false); }
    };
    zone->object().addComponent<Closer>();
    moveVisitor(0.f);
    steps(1);
    // The zone heard the entry and switched the visitor off: the zone hears the exit at once, the
    // visitor hears nothing more, and nothing stays.
    EXPECT_EQ(count("Zone enter Visitor"), 1);
    EXPECT_EQ(count("Visitor enter Zone"), 0);
    EXPECT_EQ(count("Zone exit Visitor"), 1);
    steps(2);
    EXPECT_EQ(count("Zone stay Visitor"), 0);
}

TEST_F(TriggerTest, ARelayRaisesItsEventsForMatchingTagsOnly) {
    auto* relay = zone->object().addComponent<TriggerRelay>();
    relay->tag = "Player";
    int entered = 0, left = 0;
    relay->onEnter.addListener([&] { ++entered; });
    relay->onExit.addListener([&] { ++left; });
    moveVisitor(0.5f);
    steps(2);
    EXPECT_EQ(entered, 0) << "an untagged visitor does not count";
    moveVisitor(5.f);
    steps(1);
    visitor->object().setTag("Player");
    moveVisitor(0.5f);
    steps(3);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(relay->occupants(), 1);
    moveVisitor(5.f);
    steps(1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(relay->occupants(), 0);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A layer that does not collide with the default one is kept in a broadphase tree of its own (a
// crowd's detection spheres); its pairs with the layers it meets are found across the trees, and a
// layer or matrix change moves a collider to the tree it now belongs in.
class ApartLayerTest : public PhysicsTest {
protected:
    static constexpr int kSensorLayer = 10, kSeenLayer = 8;
    void SetUp() override {
        for (int layer = 0; layer < 32; ++layer)
            physicsWorld->setLayerCollision(kSensorLayer, layer, layer == kSeenLayer);
        sensor = sphere("Sensor", {0, 0, 0}, 2.f, true);
        sensor->object().setLayer(kSensorLayer);
        recorder(&sensor->object());
        for (auto [name, layer, x] : {std::tuple{"Seen", kSeenLayer, 6.f}, std::tuple{"Other", 0, -6.f}}) {
            BoxCollider* b = box(name, {x, 0, 0}, {0.5f, 0.5f, 0.5f}, layer);
            b->object().addComponent<Rigidbody>()->isKinematic = true;
            visitors.push_back(b);
        }
        steps(1);
    }
    void place(int visitor, float x) {
        visitors[static_cast<std::size_t>(visitor)]->transform().setPosition({x, 0, 0});
    }

    SphereCollider* sensor = nullptr;
    std::vector<BoxCollider*> visitors;
};

TEST_F(ApartLayerTest, PairsAcrossTheTreesAreFoundAndFollowLayerChanges) {
    EXPECT_EQ(physicsWorld->impl().broadphase.apartCount(), 1);
    place(0, 1.f);
    place(1, -1.f);
    steps(2);
    EXPECT_EQ(count("Sensor enter Seen"), 1);
    EXPECT_EQ(count("Sensor enter Other"), 0);
    // Rays see the set-apart tree too.
    RaycastHit hit;
    ASSERT_TRUE(physicsWorld->raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f, physics::kAllLayers));
    EXPECT_EQ(hit.collider, sensor);

    // The sensor's layer now meets the default one: it joins the main tree and meets the other box.
    physicsWorld->setLayerCollision(kSensorLayer, 0, true);
    steps(2);
    EXPECT_EQ(physicsWorld->impl().broadphase.apartCount(), 0);
    EXPECT_EQ(count("Sensor enter Other"), 1);
    EXPECT_EQ(count("Sensor exit Seen"), 0) << "moving between trees is not an exit";
    physicsWorld->setLayerCollision(kSensorLayer, 0, false);
    steps(1);
    int stays = count("Sensor stay Other");
    steps(2);
    EXPECT_EQ(count("Sensor stay Other"), stays) << "layers that do not collide report nothing";

    // A collider put on the set-apart layer moves there and keeps meeting what that layer meets.
    sensor->object().setLayer(0);
    steps(2);
    EXPECT_EQ(physicsWorld->impl().broadphase.apartCount(), 0);
    EXPECT_EQ(count("Sensor enter Other"), 2);
    sensor->object().setLayer(kSensorLayer);
    steps(1);
    EXPECT_EQ(physicsWorld->impl().broadphase.apartCount(), 1);
    stays = count("Sensor stay Other");
    steps(2);
    EXPECT_EQ(count("Sensor stay Other"), stays);
    place(0, 6.f);
    steps(2);
    EXPECT_EQ(count("Sensor exit Seen"), 1);
    place(0, 1.f);
    steps(2);
    EXPECT_EQ(count("Sensor enter Seen"), 2);
}

}  // namespace
}  // namespace physics_test
