/*
 * Pins down the order in which the world calls component hooks, using a component that writes each
 * call into a shared journal. Creation and enabling happen at once on an active object, the
 * first-frame hook and updates wait for a step, and removal waits for the end of a frame. The
 * tests also cover weak references, lookups by name, tag and path, reparenting, scene loads, and
 * components that are created during an update.
 */
#include <gtest/gtest.h>

#include "core/Recorder.h"
#include "support/TestWorld.h"

using testing_support::Recorder;
using testing_support::TestWorld;
using Journal = std::vector<std::string>;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::registerRecorder();
        // The journal is static and outlives a test, so entries of the previous one have to go
        // first.
        Recorder::journal().clear();
    }
    // The label is set after addComponent. On an active object create and enable have already run
    // under the default label, which is why tests that use labels on active objects clear the
    // journal or look at it later; on an inactive object those hooks still lie ahead and carry the
    // new label.
    Recorder* recorder(engine::SceneObject* o, const std::string& label) {
        auto* r = o->addComponent<Recorder>();
        r->label = label;
        return r;
    }
    Journal& journal() { return Recorder::journal(); }
    TestWorld tw;
};

TEST_F(LifecycleTest, CreatedObjectRunsCreateEnableThenFirstFrameBeforeUpdates) {
    auto* o = tw.make("A");
    Recorder* r = o->addComponent<Recorder>();
    r->logUpdates = true;
    // onCreate/onEnable run on addComponent; the label is still the default then.
    EXPECT_EQ(journal(), (Journal{"r.create", "r.enable"}));
    journal().clear();
    tw.step(2);
    EXPECT_EQ(journal(), (Journal{"r.first", "r.update", "r.update"}));
}

// Create and first each run once in the object's life. Switching it off and on again before the
// first frame repeats disable and enable, but "a.first" still comes a single time, at the next
// step.
TEST_F(LifecycleTest, InactiveObjectIsCreatedAtItsFirstActivation) {
    auto* o = tw.make("A");
    o->setActive(false);
    recorder(o, "a");
    tw.step();
    EXPECT_TRUE(journal().empty());
    o->setActive(true);
    EXPECT_EQ(journal(), (Journal{"a.create", "a.enable"}));
    o->setActive(false);
    o->setActive(true);
    tw.step();
    EXPECT_EQ(journal(), (Journal{"a.create", "a.enable", "a.disable", "a.enable", "a.first"}));
}

TEST_F(LifecycleTest, DisablingAComponentCallsOnlyItsDisableHook) {
    auto* o = tw.make("A");
    Recorder* r = recorder(o, "a");
    tw.step();
    journal().clear();
    r->setEnabled(false);
    // Setting the state it already has must not call the hook again.
    r->setEnabled(false);
    EXPECT_EQ(journal(), (Journal{"a.disable"}));
    r->setEnabled(true);
    EXPECT_EQ(journal(), (Journal{"a.disable", "a.enable"}));
    EXPECT_TRUE(o->activeInHierarchy());
}

// Activating the object creates its components even when they are disabled; enable and the
// first-frame hook then wait until the component itself is switched on.
TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabled) {
    auto* o = tw.make("A");
    o->setActive(false);
    Recorder* r = recorder(o, "a");
    r->setEnabled(false);
    o->setActive(true);
    tw.step();
    EXPECT_EQ(journal(), (Journal{"a.create"}));
    r->setEnabled(true);
    tw.step();
    EXPECT_EQ(journal(), (Journal{"a.create", "a.enable", "a.first"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtreeParentFirst) {
    auto* parent = tw.make("P");
    auto* child = tw.make("C", parent);
    recorder(parent, "p");
    recorder(child, "c");
    journal().clear();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched, so reactivating the parent is enough to bring the child
    // back.
    EXPECT_TRUE(child->activeSelf());
    parent->setActive(true);
    EXPECT_EQ(journal(), (Journal{"p.disable", "c.disable", "p.enable", "c.enable"}));
}

// The whole subtree is disabled before any of it gets its remove hook, so during removal no
// component in it is still enabled. A Ref taken earlier tests false once the frame has ended.
TEST_F(LifecycleTest, RemovalHappensAtTheEndOfTheFrameWithChildren) {
    auto* parent = tw.make("P");
    auto* child = tw.make("C", parent);
    recorder(parent, "p");
    recorder(child, "c");
    engine::Ref<engine::SceneObject> ref(child);
    tw.step();
    journal().clear();
    tw->remove(*parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    tw.step();
    EXPECT_EQ(journal(), (Journal{"p.disable", "c.disable", "p.remove", "c.remove"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(tw->find("P"), nullptr);
    EXPECT_EQ(tw->find("C"), nullptr);
}

// The create hook never ran here, so there is nothing for disable or remove to undo.
TEST_F(LifecycleTest, RemovalOfAnObjectThatWasNeverActiveRunsNoHooks) {
    auto* o = tw.make("A");
    o->setActive(false);
    recorder(o, "a");
    tw->remove(*o);
    tw.step();
    EXPECT_TRUE(journal().empty());
}

TEST_F(LifecycleTest, DelayedRemovalWaitsScaledTime) {
    auto* o = tw.make("A");
    engine::Ref<engine::SceneObject> ref(o);
    tw->remove(*o, 0.5f);
    // 0.45 is still short of the 0.5 delay; the further 0.1 makes 0.55 and passes it.
    tw.advance(0.45);
    EXPECT_TRUE(ref);
    tw.advance(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DeadRefTestsFalseAndOthersStayValid) {
    auto* a = tw.make("A");
    auto* b = tw.make("B");
    Recorder* ra = recorder(a, "a");
    engine::Ref<Recorder> refA(ra);
    engine::Ref<engine::SceneObject> refB(b);
    // A Ref converted to the base type follows the same object and must go dead together with the
    // original.
    engine::Ref<engine::Component> asBase = refA;
    tw->remove(*a);
    tw.step();
    EXPECT_FALSE(refA);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(refA.get(), nullptr);
    EXPECT_TRUE(refB);
    EXPECT_EQ(refB->name(), "B");
}

// Lookups must follow later changes of activity, tag and name. After the rename "Jet" finds the
// object and "Tank" no longer does.
TEST_F(LifecycleTest, FindByNameTagAndPathSeesOnlyActiveObjects) {
    auto* root = tw.make("Level");
    auto* enemy1 = tw.make("Robot", root);
    auto* enemy2 = tw.make("Tank", root);
    enemy1->setTag("Enemy");
    enemy2->setTag("Enemy");
    EXPECT_EQ(tw->find("Robot"), enemy1);
    EXPECT_EQ(tw->find("Level/Tank"), enemy2);
    EXPECT_EQ(tw->findAllWithTag("Enemy").size(), 2u);
    enemy1->setActive(false);
    EXPECT_EQ(tw->find("Robot"), nullptr);
    // Unlike find and findWithTag, findByPath still answers an inactive object.
    EXPECT_EQ(tw->findByPath("Level/Robot"), enemy1);
    EXPECT_EQ(tw->findWithTag("Enemy"), enemy2);
    enemy2->setTag("Untagged");
    EXPECT_EQ(tw->findWithTag("Enemy"), nullptr);
    enemy2->setName("Jet");
    EXPECT_EQ(tw->find("Jet"), enemy2);
    EXPECT_EQ(tw->find("Tank"), nullptr);
}

TEST_F(LifecycleTest, ReparentingIntoAnInactiveParentDeactivates) {
    auto* hidden = tw.make("Hidden");
    hidden->setActive(false);
    auto* o = tw.make("O");
    recorder(o, "o");
    journal().clear();
    // The object's own flag is not touched; the inactive parent alone disables it, and the hook
    // runs at once, without a step.
    o->transform().setParent(&hidden->transform());
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_EQ(journal(), (Journal{"o.disable"}));
}

// The second load drops "Old" but leaves the kept object at the same address, so pointers to it
// stay usable.
TEST_F(LifecycleTest, ObjectsKeptAcrossLoadsSurviveASceneLoad) {
    tw.loadJson(R"({"objects": [{"name": "Old"}]})", "First");
    auto* kept = tw.make("Kept");
    tw->keepAcrossLoads(*kept);
    tw.loadJson(R"({"objects": [{"name": "New"}]})", "Second");
    EXPECT_EQ(tw->find("Old"), nullptr);
    EXPECT_EQ(tw->find("Kept"), kept);
    EXPECT_NE(tw->find("New"), nullptr);
    EXPECT_EQ(tw->activeScene().name, "Second");
}

}  // namespace

namespace {

// Creates many objects in its first update: enough that the world's update list must grow and move.
struct Spawner : engine::Component {
    // Shared by all spawners and never reset by the fixture, so a test must zero it before it
    // counts.
    static inline int spawnedUpdates = 0;
    bool spawned = false;
    void onUpdate() override {
        if (spawned) {
            ++spawnedUpdates;
            return;
        }
        spawned = true;
        // The new ones are marked as having spawned already, so their updates count instead of
        // making 256 more each.
        for (int i = 0; i < 256; ++i) world().createObject("Spawned")->addComponent<Spawner>()->spawned = true;
    }
};

TEST_F(LifecycleTest, ComponentsCreatedInAnUpdateRunFromTheNextFrameAndTheFrameGoesOn) {
    tw.make("First")->addComponent<Spawner>();
    Recorder* after = recorder(tw.make("After"), "after");
    after->logUpdates = true;
    journal().clear();
    Spawner::spawnedUpdates = 0;
    // The recorder stands behind the spawner in the update order, so its update has to run after
    // the list has grown. The count stays 0 because the spawner's first update only creates, and
    // the new components wait for the next frame.
    tw.step();
    EXPECT_EQ(journal(), (Journal{"after.first", "after.update"})) << "the update after the spawner still runs";
    EXPECT_EQ(Spawner::spawnedUpdates, 0);
    tw.step();
    EXPECT_EQ(Spawner::spawnedUpdates, 257) << "the spawner and the 256 it made";
}

}  // namespace
