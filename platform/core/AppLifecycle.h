#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class World;

/// What the platform tells an app about its life: it goes to the background (a phone's home button or
/// app switcher; a desktop window minimised) and comes back, or the system is short of memory.
enum class AppEvent {
    Background,  ///< the app will enter the background (SDL_APP_WILLENTERBACKGROUND)
    Foreground,  ///< the app did enter the foreground (SDL_APP_DIDENTERFOREGROUND)
    Minimize,    ///< the desktop window was minimised (SDL_WINDOWEVENT_MINIMIZED): the same as Background
    Restore,     ///< the desktop window was restored (SDL_WINDOWEVENT_RESTORED): the same as Foreground
    LowMemory,   ///< the system asks for memory back (SDL_APP_LOWMEMORY)
};

/// The name of an event in play scripts ("background", "foreground", "minimize", "restore", "lowMemory").
const char* appEventName(AppEvent event);
/// The event a script names; false when the name is none of them.
bool appEventFromName(const std::string& name, AppEvent& out);
/// An amount of memory for the low-memory line: "3.2 MiB", "77 KiB", "512 bytes".
std::string memoryText(std::size_t bytes);

/// The world's side of the app lifecycle. The runners call `enterBackground` / `enterForeground` /
/// `lowMemory` when the platform reports the event, and do not tick the world while it is in the
/// background, so the game stands still where it was (its own pause state untouched) until it comes back.
///
/// Entering the background writes everything pending: the preference store's journal is folded into
/// its file, then each service's `onEnterBackground` runs (the game's services save the progress
/// files). Low memory asks each service's `onLowMemory` to drop what can be rebuilt and logs one line
/// naming what went.
///
/// Scripts and tests `post` the same events; a runner takes them with `takePosted` and hands them on as
/// the platform's own (the desktop runner pushes them into SDL's queue, so they take the real path).
class AppLifecycle {
public:
    explicit AppLifecycle(World& world) : m_world(world) {}

    /// Pauses the world's writers: folds the preference journal into the store and runs every service's
    /// `onEnterBackground`, then logs "App: in the background ...". Nothing happens when already there.
    void enterBackground();
    /// Runs every service's `onEnterForeground` and logs "App: back in the foreground ..."; nothing
    /// happens when not in the background.
    void enterForeground();
    /// Runs every service's `onLowMemory` and logs one line with what they dropped.
    void lowMemory();
    bool inBackground() const { return m_inBackground; }

    /// An event asked for by a script or a test. `awaySeconds` > 0 with Background or Minimize: the
    /// runner brings the app back (Foreground or Restore) after that many real seconds.
    struct Posted {
        AppEvent event = AppEvent::Background;
        double awaySeconds = 0.0;
    };
    void post(AppEvent event, double awaySeconds = 0.0) { m_posted.push_back({event, awaySeconds}); }
    /// The posted events in order; the list is empty afterwards.
    std::vector<Posted> takePosted();
    bool hasPosted() const { return !m_posted.empty(); }

private:
    World& m_world;
    bool m_inBackground = false;
    std::vector<Posted> m_posted;
};

}  // namespace engine
