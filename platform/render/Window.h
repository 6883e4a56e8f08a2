#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/AppLifecycle.h"

namespace engine::render {

struct WindowOptions {
    std::string title = "Velstrand";
    int width = 1280;  ///< pixels
    int height = 720;
    bool fullscreen = false;  ///< desktop-sized borderless full screen
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;  ///< tests and benchmarks render without showing anything
    bool gles = false;    ///< an OpenGL ES 3.0 context (what phones have) instead of desktop GL 3.3 core
};

/// Preference-store key of the window's GL back-end setting: 1 asks for OpenGL ES 3.0, 0 or absent
/// for desktop OpenGL 3.3 core.
inline constexpr const char* kGlesPrefKey = "window.gles";

/// The desktop window with its GL context: OpenGL 3.3 core, or OpenGL ES 3.0 with `gles` (the
/// renderer stays inside what ES 3.0 offers on both). Works with SDL_VIDEODRIVER=offscreen on Mesa, where there is no
/// display. One window at a time; the context is current on the thread that opened it.
class Window {
public:
    /// What happened since the last poll.
    struct Events {
        bool quit = false;
        bool focusLost = false;
        bool focusGained = false;
        bool resized = false;
        bool exposed = false;          ///< the window's image must be drawn again (uncovered, restored)
        bool overlayToggled = false;   ///< F3: the frame-time overlay was asked for or away
        bool screenshotAsked = false;  ///< F12: a screenshot of the next shown frame was asked for
        bool wentToBackground =
            false;               ///< minimised or sent to the background (it may be back already: see inBackground)
        bool lowMemory = false;  ///< the system asked for memory back
    };
    /// Why `open` gave no window.
    enum class OpenFailure { None, NoDisplay, Other };
    /// Receives every raw platform event (an `SDL_Event*`) for the input service.
    using EventSink = void (*)(void* context, const void* platformEvent);

    /// Opens the window and makes its context current; null (and one log line saying why) when no
    /// window or context of the asked kind (GL 3.3 core, or ES 3.0 with `gles`) can be had.
    /// With no usable display and no SDL_VIDEODRIVER chosen by the user, it fails with NoDisplay
    /// rather than falling back to an invisible window.
    static std::unique_ptr<Window> open(const WindowOptions& options, OpenFailure* failure = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains the platform's event queue, handing each event to `sink` (may be null). F11 and
    /// Alt+Enter toggle full screen here, for every scene; F3 and F12 are reported, not handed on.
    Events poll(EventSink sink, void* context);
    /// Desktop-sized full screen on or off; the windowed size stays what it was.
    void setFullscreen(bool on);
    bool fullscreen() const { return m_fullscreen; }
    /// Shows the frame drawn into the default framebuffer.
    void swap();
    /// Size of the drawable area in pixels (differs from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    bool focused() const { return m_focused; }
    /// True while the window is minimised or the app is in the background (a phone's home screen).
    bool inBackground() const { return m_minimized || m_appInBackground; }
    /// Puts `event` into the platform's queue as the system would send it (a minimise, the phone's
    /// background and foreground, low memory), so the next `poll` reports it like a real one.
    void postPlatformEvent(AppEvent event);
    /// The display's dots per inch where the platform reports a dependable figure (a phone); none on
    /// the desktop, where the density is a setting (ui::Density).
    std::optional<float> displayDpi() const;
    /// True when the context is OpenGL ES.
    bool gles() const { return m_gles; }
    /// The driver's name for the GL context ("OpenGL 4.5 (Core Profile) Mesa ...", "OpenGL ES 3.2 Mesa ..."), for the
    /// log.
    const std::string& glDescription() const { return m_glDescription; }

private:
    Window() = default;
    /// Follows minimise/restore and the app's background, foreground and low-memory events.
    void noteLifecycle(const void* platformEvent, Events& events);

    void* m_window = nullptr;   // SDL_Window*
    void* m_context = nullptr;  // SDL_GLContext
    bool m_focused = true;
    bool m_minimized = false;
    bool m_appInBackground = false;
    bool m_fullscreen = false;
    bool m_gles = false;
    std::string m_glDescription;
};

}  // namespace engine::render
