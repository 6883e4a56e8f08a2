/*
 * Opens a single SDL window with a GL or GLES context, turns SDL's event queue into flags for each
 * poll, and swaps and measures the drawable. `open` takes the video subsystem, the window and the
 * context in that order, and a failure on the way gives back what was already taken; the
 * destructor does the same for a finished window. `poll` passes each event through `noteLifecycle`
 * first, then keeps its own hot keys and hands the rest to the sink. `postPlatformEvent` feeds the
 * same queue, so its events take the same path as real ones.
 */
#include "platform/render/Window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/core/QuietStderr.h"

namespace engine::render {
namespace {

// Goes up only when `open` has fully succeeded and down in the destructor, so a failed attempt
// leaves it at 0 and can be repeated. It is a plain int without a lock.
int g_openWindows = 0;
constexpr const char* kNoDisplay = "no display: run with --headless, or set SDL_VIDEODRIVER=offscreen for screenshots";

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, OpenFailure* failure) {
    // Set before anything can fail, so the early returns need to write a reason only when it is
    // NoDisplay.
    if (failure) *failure = OpenFailure::Other;
    if (g_openWindows > 0) {
        log("Window: a window is already open; close it before opening another");
        return nullptr;
    }
    const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not chosen.
    const bool userChoseDriver = chosenDriver && *chosenDriver;
    // On Android, SDL would block the main loop inside its event poll while the app is in the
    // background, before the game saw the background event; the game pauses itself instead, so its
    // files are written on the main thread when the event comes.
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    // The block ends `quiet`'s life right after the init call, before any of the log lines below.
    int initResult = 0;
    {
        QuietStderr quiet;  // the display libraries' own complaints; SDL_GetError keeps the reason
        initResult = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (initResult != 0) {
        // A driver the user named keeps the failure at Other and logs SDL's own reason; NoDisplay
        // is kept for the case where nobody chose one.
        if (!userChoseDriver) {
            log(kNoDisplay);
            if (failure) *failure = OpenFailure::NoDisplay;
        } else {
            warnf("Window: no video device ({}); run with --headless, or set SDL_VIDEODRIVER=offscreen",
                  SDL_GetError());
        }
        return nullptr;
    }
    // SDL falls back to its offscreen driver when no display answers; the user would get a window
    // nobody sees that never ends. Only a user who asks for it (screenshots, CI) gets that.
    const char* driver = SDL_GetCurrentVideoDriver();
    // Init has succeeded by now, so unlike the return above this one has to quit the subsystem
    // again.
    if (!userChoseDriver && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        log(kNoDisplay);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (failure) *failure = OpenFailure::NoDisplay;
        return nullptr;
    }
    // SDL reads these attributes while it creates the window and the context, so they must be set
    // before both. The reset drops whatever an earlier window asked for.
    SDL_GL_ResetAttributes();
    // ES 3.0 is asked for as the floor: drivers hand out a higher ES version (Mesa gives 3.2), and the
    // renderer stays inside 3.0 either way.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Width and height fall back separately: 0 x 600 opens 1280 x 600.
    SDL_Window* sdlWindow =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width > 0 ? options.width : 1280, options.height > 0 ? options.height : 720, flags);
    if (!sdlWindow) {
        warnf("Window: could not open a window ({}); run with --headless, or set SDL_VIDEODRIVER=offscreen",
              SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    const char* contextName = options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        // The error text is fetched before the cleanup calls, which could replace it.
        logf("Window: no {} context ({}); install Mesa's GL drivers (libgl1-mesa-dri, libegl-mesa0)", contextName,
             SDL_GetError());
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The epoxy queries below ask the current context, so this has to come first.
    SDL_GL_MakeCurrent(sdlWindow, context);
    const bool desktopGl = epoxy_is_desktop_gl() != 0;
    const int glVersion = epoxy_gl_version();
    // epoxy gives the version as ten times major plus minor: desktop 3.2 is 32 and fails the test
    // against 33, while ES 3.2 is also 32 and passes against 30. The kind is checked too, so a
    // desktop context never stands in for an ES one.
    const bool usable = options.gles ? (!desktopGl && glVersion >= 30) : (desktopGl && glVersion >= 33);
    if (!usable) {
        logf("Window: the GL context is {} {}.{}; {} is needed", desktopGl ? "OpenGL" : "OpenGL ES", glVersion / 10,
             glVersion % 10, contextName);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Adaptive vsync first (late frames tear instead of halving the rate), then plain vsync.
    if (options.vsync) {
        // An interval of -1 asks for adaptive vsync; a nonzero result means it is not supported
        // here.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }

    // From here the Window owns both handles and its destructor frees them. The constructor is
    // private, so std::make_unique cannot be used.
    std::unique_ptr<Window> window(new Window());
    window->m_window = sdlWindow;
    window->m_context = context;
    // glGetString may return null, hence the "?" fallbacks in the description.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // ES drivers start their version text with "OpenGL ES"; desktop ones give the bare number.
    window->m_glDescription =
        std::string(desktopGl ? "OpenGL " : "") + (version ? version : "?") + " on " + (renderer ? renderer : "?");
    window->m_fullscreen = options.fullscreen;
    window->m_gles = !desktopGl;
    ++g_openWindows;
    if (failure) *failure = OpenFailure::None;
    return window;
}

// Frees in the reverse order of `open`: the context before the window it was made for, then the
// subsystem reference. The lowered count lets the next `open` go ahead.
Window::~Window() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    --g_openWindows;
}

// The flags in `events` start false on each call and only ever get set, while m_focused holds the
// latest state. Focus lost and regained between two polls therefore reports both flags and leaves
// m_focused true.
Window::Events Window::poll(EventSink sink, void* context) {
    Events events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) events.quit = true;
        // Runs before any `continue` below, so no event can skip it. A restore is handled twice on
        // purpose: there it clears m_minimized, here it sets `exposed`.
        noteLifecycle(&e, events);
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    m_focused = false;
                    events.focusLost = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    m_focused = true;
                    events.focusGained = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // A new size also needs a new image, so both flags are set.
                    events.resized = true;
                    events.exposed = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: events.exposed = true; break;
                case SDL_WINDOWEVENT_CLOSE: events.quit = true; break;
                default: break;
            }
        }
        // Key repeats are left out, so holding F11 toggles full screen once instead of back and
        // forth.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode key = e.key.keysym.sym;
            // KMOD_ALT covers both the left and the right Alt key.
            const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
            if (key == SDLK_F11 || altEnter) {
                setFullscreen(!m_fullscreen);
                events.exposed = true;
                continue;  // the game does not also see the Enter of Alt+Enter
            }
            if (key == SDLK_F3) {
                events.overlayToggled = true;
                continue;
            }
            if (key == SDLK_F12) {
                events.screenshotAsked = true;
                continue;
            }
        }
        // `e` is a local reused for the next event, so the pointer is good only during the call; a
        // sink that needs the event later must copy it.
        if (sink) sink(context, &e);
    }
    return events;
}

// The event comes as a void pointer so that the header needs no SDL types. The members keep the
// latest state, while `events` records that something happened; the WILL and DID halves of a pair
// set the same values, so seeing both changes nothing more.
void Window::noteLifecycle(const void* platformEvent, Events& events) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(platformEvent);
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            m_appInBackground = true;
            events.wentToBackground = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: m_appInBackground = false; break;
        case SDL_APP_LOWMEMORY: events.lowMemory = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Kept apart from m_appInBackground, so restoring the window does not undo a
                // background state that the app events set, or the other way round.
                m_minimized = true;
                events.wentToBackground = true;
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                m_minimized = false;
            }
            break;
        default: break;
    }
}

void Window::postPlatformEvent(AppEvent event) {
    // The event starts zeroed, and the window fields are filled only for window events, since
    // SDL_Event is a union and other types use those bytes differently.
    auto push = [](Uint32 type, Uint8 windowEvent, Uint32 windowId) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_WINDOWEVENT) {
            e.window.event = windowEvent;
            e.window.windowID = windowId;
        }
        // SDL_PushEvent gives 0 when an event filter dropped the event and a negative value on an
        // error; only the error is logged.
        if (SDL_PushEvent(&e) < 0) logf("Window: the {} event could not be queued ({})", type, SDL_GetError());
    };
    const Uint32 id = SDL_GetWindowID(static_cast<SDL_Window*>(m_window));
    switch (event) {
        case AppEvent::Background:
            // Both halves are queued, WILL before DID, which is the order SDL uses.
            push(SDL_APP_WILLENTERBACKGROUND, 0, 0);
            push(SDL_APP_DIDENTERBACKGROUND, 0, 0);
            break;
        case AppEvent::Foreground:
            push(SDL_APP_WILLENTERFOREGROUND, 0, 0);
            push(SDL_APP_DIDENTERFOREGROUND, 0, 0);
            break;
        case AppEvent::Minimize: push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, id); break;
        case AppEvent::Restore: push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, id); break;
        case AppEvent::LowMemory: push(SDL_APP_LOWMEMORY, 0, 0); break;
    }
}

void Window::setFullscreen(bool on) {
    // The flag 0 means back to a normal window. On failure m_fullscreen stays as it was, so the
    // next F11 tries the same switch again.
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(m_window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logf("Window: full screen could not be {} ({})", on ? "entered" : "left", SDL_GetError());
        return;
    }
    m_fullscreen = on;
}

void Window::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window)); }

// Asked of SDL on each call and not cached, so it follows a resize or a full-screen switch without
// any bookkeeping in `poll`.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
    return h;
}

std::optional<float> Window::displayDpi() const {
#if defined(__ANDROID__)
    // A phone reports the density it ships with; SDL answers it as the display's diagonal dpi.
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(m_window));
    // An unknown display (negative index), a failed query or a figure of 0 all fall through to the
    // nullopt at the end.
    float diagonal = 0.f;
    if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0.f) return diagonal;
#endif
    // A desktop monitor's dpi says nothing about how large a control is under a finger or a mouse;
    // there the density is a setting.
    return std::nullopt;
}

}  // namespace engine::render
