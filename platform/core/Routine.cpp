/*
 * Passes control between nested coroutines and records in their shared RoutineTask which one is
 * innermost and what it waits for. Awaiting a child makes it current; its end resumes the parent,
 * and the end of the root marks the task done. A wait only fills in the task and leaves the
 * coroutine suspended.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // After an error, unhandled_exception has already set stopped, so a failing nested routine
    // ends the whole chain instead of resuming its parent.
    if (p.parent && !(p.task && p.task->stopped)) {
        if (p.task) p.task->current = p.parent;
        return p.parent;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        warnf("Routine stopped by an error: {}", e.what());
    } catch (...) {
        warn("Routine stopped by an unknown error");
    }
    if (task) task->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = m_handle.promise();
    child.task = parent.promise().task;
    child.parent = parent;
    if (child.task) child.task->current = m_handle;
    return m_handle;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    if (!task) return;  // a routine that was never started: it simply stays suspended
    task->current = h;
    task->wait = kind;
    task->suspendedFrame = task->world->time().frameCount;
    switch (kind) {
        // At scaled time 10, a wait of 2.5 seconds gives a wakeAt of 12.5.
        case WaitKind::ScaledSeconds: task->wakeAt = task->world->time().time + seconds; break;
        case WaitKind::RealSeconds: task->wakeAt = task->world->time().realtimeSinceStartup + seconds; break;
        case WaitKind::Until: task->until = std::move(until); break;
        default: break;
    }
}

}  // namespace engine
