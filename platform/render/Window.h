#pragma once

#include <memory>
#include <string>

namespace engine::render {

struct WindowOptions {
    std::string title = "Velstrand";
    int width = 1280;   ///< pixels
    int height = 720;
    bool fullscreen = false;  ///< desktop-sized borderless full screen
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;      ///< tests and benchmarks render without showing anything
};

/// The desktop window with its GL context (OpenGL 3.3 core; the renderer stays inside what
/// OpenGL ES 3.0 offers). Works with SDL_VIDEODRIVER=offscreen on Mesa, where there is no display.
/// One window at a time; the context is current on the thread that opened it.
class Window {
public:
    /// What happened since the last poll.
    struct Events {
        bool quit = false;
        bool focusLost = false;
        bool focusGained = false;
        bool resized = false;
    };
    /// Receives every raw platform event (an `SDL_Event*`) for the input service.
    using EventSink = void (*)(void* context, const void* platformEvent);

    /// Opens the window and makes its context current; null (and one log line saying why) when no
    /// window or GL 3.3 context can be had.
    static std::unique_ptr<Window> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains the platform's event queue, handing each event to `sink` (may be null).
    Events poll(EventSink sink, void* context);
    /// Shows the frame drawn into the default framebuffer.
    void swap();
    /// Size of the drawable area in pixels (differs from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    bool focused() const { return m_focused; }
    /// The driver's name for the GL context ("4.5 (Core Profile) Mesa ..."), for the log.
    const std::string& glDescription() const { return m_glDescription; }

private:
    Window() = default;

    void* m_window = nullptr;   // SDL_Window*
    void* m_context = nullptr;  // SDL_GLContext
    bool m_focused = true;
    std::string m_glDescription;
};

}  // namespace engine::render
