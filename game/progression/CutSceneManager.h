#pragma once

#include "platform/core/BoundEvent.h"
#include "platform/core/Component.h"

namespace engine {
template <class T>
class Describe;
}

namespace game {

/// Start and completion callbacks of a cut scene. `OnStart` runs on the first frame; with `timeBased`
/// the scene completes after `time` real seconds (whatever the time scale). With `completeOnDisable`
/// completing means deactivating the object, and `OnComplete` runs whenever the object is deactivated.
class CutSceneManager : public engine::Component {
public:
    bool timeBased = false;
    /// Seconds of real time.
    float time = 0.f;
    bool completeOnDisable = false;
    engine::BoundEvent OnStart;
    engine::BoundEvent OnComplete;

    static void describe(engine::Describe<CutSceneManager>& d);

    void onFirstFrame() override;
    void onDisable() override;
    /// Finishes the cut scene after `t` real seconds.
    void Complete(float t);

    engine::Routine Deactivate(float t);
    engine::Routine Completed(float t);
};

}  // namespace game
