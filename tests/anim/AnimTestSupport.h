/*
 * Sets up a test world in which an object can be animated and the events sent to it can be checked
 * afterwards. The fixture's constructor registers the component types and adds the animation
 * service; makeRobot then builds an object that uses them. Tests step the world through tw and
 * read the outcome through arm, recorder and animator, which stay null until a helper has built
 * something.
 */
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/register.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace animtest {

/// Records the animation events it receives, with the world time of each.
class EventRecorder : public engine::Component {
public:
    std::vector<std::string> calls;
    std::vector<double> times;

    void onAttack(int index) { note(fmt::format("OnAttack {}", index)); }
    void say(std::string_view text) { note(fmt::format("Say {}", text)); }
    void ping() { note("Ping"); }

    // Clip events find these methods by the names given here, not by the C++ names, so renaming
    // one silences the fixture events that call it.
    static void describe(engine::Describe<EventRecorder>& d) {
        d.method("OnAttack", &EventRecorder::onAttack)
            .method("Say", &EventRecorder::say)
            .method("Ping", &EventRecorder::ping);
    }

private:
    void note(std::string call) {
        calls.push_back(std::move(call));
        times.push_back(time().time);
    }
};

inline testing_support::TestWorld::Options fixtureAssets() {
    testing_support::TestWorld::Options o;
    o.assetsDir = testing_support::fixture("anim");
    return o;
}

/// A world on the animation fixtures with the animation service, and a robot: an object with an
/// "Arm" child, an event recorder and (when asked) an Animator on the "anim/Robot" controller.
class AnimWorld : public ::testing::Test {
protected:
    AnimWorld() : tw(fixtureAssets()) {
        engine::anim::registerAnim();
        engine::registry().component<EventRecorder>("EventRecorder");
        tw->addService(std::make_unique<engine::anim::AnimationSystem>());
    }

    engine::SceneObject* makeRobot(const std::string& controller = "anim/Robot") {
        engine::SceneObject* robot = tw.world().createObject("Robot");
        // Stays inactive while it is put together, so that the animator is first enabled with its
        // controller, the arm and the recorder in place.
        robot->setActive(false);
        arm = tw.world().createObject("Arm", robot);
        recorder = robot->addComponent<EventRecorder>();
        animator = robot->addComponent<engine::anim::Animator>();
        animator->controller = tw->assets().load<engine::anim::AnimatorController>(controller);
        robot->setActive(true);
        return robot;
    }

    float armPitch() const { return engine::deltaAngle(0.f, arm->transform().localEulerAngles().x); }

    testing_support::TestWorld tw;
    // Each makeRobot call overwrites these three, so with several robots they refer to the newest.
    engine::SceneObject* arm = nullptr;
    EventRecorder* recorder = nullptr;
    engine::anim::Animator* animator = nullptr;
};

}  // namespace animtest
