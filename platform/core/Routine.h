#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class World;

/// What a suspended routine waits for.
enum class WaitKind : std::uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

/// The world's record of one running routine (the root coroutine and the innermost one awaiting).
struct RoutineTask {
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;
    Component* owner = nullptr;
    World* world = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0.0;
    std::int64_t suspendedFrame = 0;
    std::function<bool()> until;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

/// A timed routine: a C++20 coroutine started with `Component::startRoutine`. Awaiting another
/// `Routine` runs it to completion as a nested step.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    Handle release() { return std::exchange(m_handle, {}); }
    bool valid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine inside another one.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

/// Suspends the routine until its task is woken by the world for the given reason.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Waits this many seconds of scaled game time (a time scale of 0.001 makes it nearly stand still).
inline WaitAwaiter waitSeconds(double seconds) { return {WaitKind::ScaledSeconds, seconds, {}}; }
/// Waits this many seconds of real time, whatever the time scale.
inline WaitAwaiter waitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
/// Resumes in the next frame, after the updates.
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
/// Resumes at the end of this frame, after rendering.
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
/// Resumes in the first later frame in which `predicate` answers true (checked once per frame).
inline WaitAwaiter waitUntil(std::function<bool()> predicate) { return {WaitKind::Until, 0.0, std::move(predicate)}; }

}  // namespace engine
