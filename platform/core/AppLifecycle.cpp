/*
 * Carries the app's background, foreground and low-memory events to the world's services and
 * converts event names for scripts. A flag makes entering and leaving the background take effect
 * once per change, while low memory is handled on each call. Posted events are just queued here
 * until a runner takes them.
 */
#include "platform/core/AppLifecycle.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"

namespace engine {
namespace {

struct Named {
    AppEvent event;
    const char* name;
};
// Read in both directions; an event without a row is named "?" and cannot be asked for by name.
constexpr Named kNames[] = {{AppEvent::Background, "background"},
                            {AppEvent::Foreground, "foreground"},
                            {AppEvent::Minimize, "minimize"},
                            {AppEvent::Restore, "restore"},
                            {AppEvent::LowMemory, "lowMemory"}};

}  // namespace

const char* appEventName(AppEvent event) {
    for (const Named& n : kNames) {
        if (n.event == event) return n.name;
    }
    return "?";
}

bool appEventFromName(const std::string& name, AppEvent& out) {
    for (const Named& n : kNames) {
        if (name == n.name) {
            out = n.event;
            return true;
        }
    }
    return false;
}

// The unit is chosen before rounding: 1536 bytes give "2 KiB", and one byte short of a MiB gives
// "1024 KiB".
std::string memoryText(std::size_t bytes) {
    constexpr double kKiB = 1024.0, kMiB = 1024.0 * 1024.0;
    const auto b = static_cast<double>(bytes);
    if (b >= kMiB) return fmt::format("{:.1f} MiB", b / kMiB);
    if (b >= kKiB) return fmt::format("{:.0f} KiB", b / kKiB);
    return fmt::format("{} bytes", bytes);
}

void AppLifecycle::enterBackground() {
    if (m_inBackground) return;
    // Set before the services run, so inBackground() is already true inside their
    // onEnterBackground.
    m_inBackground = true;
    // A phone may end a background app without another word: everything pending goes to disk now.
    m_world.prefs().flush();
    for (const auto& s : m_world.services()) s->onEnterBackground(m_world);
    log("App: in the background; the game is paused and silent, its preferences and progress are written");
}

void AppLifecycle::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    for (const auto& s : m_world.services()) s->onEnterForeground(m_world);
    log("App: back in the foreground; the game goes on where it was");
}

void AppLifecycle::lowMemory() {
    std::string dropped;
    for (const auto& s : m_world.services()) {
        const std::string part = s->onLowMemory(m_world);
        // An empty answer means the service dropped nothing, so it is left out of the list.
        if (part.empty()) continue;
        if (!dropped.empty()) dropped += ", ";
        dropped += part;
    }
    logf("App: low memory; dropped {}", dropped.empty() ? std::string("nothing (no cache held anything)") : dropped);
}

std::vector<AppLifecycle::Posted> AppLifecycle::takePosted() {
    std::vector<Posted> out;
    // Swapping empties the queue in one step, so events posted while the runner works through the
    // list wait for its next call.
    out.swap(m_posted);
    return out;
}

}  // namespace engine
