/*
 * A test component that turns the hooks and some of the methods called on it into lines of text,
 * kept in one list shared by every instance. The describe function publishes its fields and
 * methods under string names, which is how scene data fills them and bound events reach them. Call
 * registerRecorder before loading a scene that uses the type.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/BoundEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace testing_support {

/// Appends "<label>.<hook>" to a shared journal for every hook it receives, so tests can check the
/// exact call order the world produces.
class Recorder : public engine::Component {
public:
    // The list is a function-local static, so it outlives any single world, and nothing in this
    // class empties it.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }

    std::string label = "r";
    int counter = 0;
    float speed = 1.f;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Recorder> peer;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    engine::BoundEvent onPoke;

    static void describe(engine::Describe<Recorder>& d) {
        d.field("label", &Recorder::label)
            .field("counter", &Recorder::counter)
            .field("speed", &Recorder::speed)
            .field("target", &Recorder::target)
            .field("peer", &Recorder::peer)
            .field("targets", &Recorder::targets)
            .field("onPoke", &Recorder::onPoke)
            .method("Bump", &Recorder::bump)
            .method("Add", &Recorder::add)
            .method("Say", &Recorder::say);
    }

    void bump() {
        record("Bump");
        ++counter;
    }
    // Leaves no journal entry, unlike bump, so only counter shows the call.
    void add(int n) { counter += n; }
    void say(std::string text) { record("Say:" + text); }

    void onCreate() override { record("create"); }
    void onEnable() override { record("enable"); }
    void onFirstFrame() override { record("first"); }
    void onUpdate() override {
        // Updates stay out of the journal unless a test sets logUpdates; otherwise they would
        // appear between the other hooks.
        if (logUpdates) record("update");
    }
    void onDisable() override { record("disable"); }
    void onRemove() override { record("remove"); }

    bool logUpdates = false;

private:
    void record(const std::string& hook) { journal().push_back(label + "." + hook); }
};

inline void registerRecorder() { engine::registry().component<Recorder>("Recorder"); }

}  // namespace testing_support
