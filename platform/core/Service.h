#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One figure a service adds to the world's census.
struct CensusFigure {
    std::string_view name;  ///< "physics bodies": a literal, so a census allocates no text
    std::size_t count = 0;
    bool inFlight = false;  ///< work under way (a download, an ad load): some may run at any moment
};
using CensusFigures = std::vector<CensusFigure>;

class SceneObject;
class World;

/// A platform service plugged into the frame order (physics, navigation, input, rendering, audio).
/// Hooks run in the order services were added.
class Service {
public:
    virtual ~Service() = default;
    /// Frame step 1: platform events into input state.
    virtual void onInput(World&) {}
    /// Frame step 2, once per fixed step after the components' `onPhysicsStep`: simulate, then report.
    virtual void onPhysicsStep(World&, float /*fixedDeltaTime*/) {}
    /// Frame step 5, after the components' `onLateUpdate` (animation sampling, audio listener).
    virtual void onLateUpdate(World&) {}
    /// Frame step 6: draw cameras, then UI.
    virtual void onRender(World&) {}
    /// After a scene's objects were created and activated, before the scene-loaded notification.
    virtual void onSceneLoaded(World&) {}
    /// Before the old scene's objects are removed.
    virtual void onSceneUnloading(World&) {}
    /// After `object` was given a new parent at run time (its whole subtree moved with it). Not called
    /// while scenes and copies are being built.
    virtual void onHierarchyChanged(World&, SceneObject& /*object*/) {}
    /// The app goes to the background (see AppLifecycle): write what is pending. The world is not
    /// ticked until `onEnterForeground`.
    virtual void onEnterBackground(World&) {}
    virtual void onEnterForeground(World&) {}
    /// The system is short of memory: drop what can be rebuilt or reloaded when needed. Answers what
    /// went, for the one log line ("12 textures (3.1 MiB)"), or empty when nothing did.
    virtual std::string onLowMemory(World&) { return {}; }
    /// Adds what the service holds for the scene's objects (bodies, voices, agents, pending requests):
    /// figures that come back to their level when the same scene loads again. For reports, not per frame.
    virtual void addCensus(CensusFigures& /*out*/) const {}
};

}  // namespace engine
