/*
 * Links coroutine frames to the RoutineTask that tracks a running chain of them. Awaiting a
 * routine or finishing one moves task->leaf to the coroutine that runs next and transfers control
 * to it. The wait awaitables make their own coroutine the leaf and record in the task what it
 * waits for.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // The exception ends here, so a parent awaiting the failed routine carries on as if it had
    // finished.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("routine failed: {}", e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // The round trip through the address restores the typed handle, valid because continuation
        // is only set from a Handle.
        if (p.task) p.task->leaf = Handle::from_address(p.continuation.address());
        return p.continuation;
    }
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = h_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    // The child was created suspended; returning its handle below starts it in place of the
    // parent.
    if (child.task) child.task->leaf = h_;
    return h_;
}

namespace {
// The clock of the runtime that runs the routine's behaviour (waits count in its frames and time).
const TimeState* OwnerTime(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    Runtime* rt = task && task->owner ? task->owner->runtime() : nullptr;
    return rt ? &rt->time() : nullptr;
}

void Wait(Routine::Handle h, WaitKind kind, double until) {
    RoutineTask* task = h.promise().task;
    // Without a task the coroutine stays suspended and no wait is recorded.
    if (!task) return;
    task->leaf = h;
    task->wait = kind;
    task->until = until;
    const TimeState* time = OwnerTime(h);
    task->frame = time ? time->frameCount : 0;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Wait(h, WaitKind::NextFrame, 0);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    const TimeState* time = OwnerTime(h);
    // The deadline is absolute: 0.5 seconds awaited at time 10 gives 10.5.
    Wait(h, WaitKind::GameSeconds, (time ? time->time : 0) + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    const TimeState* time = OwnerTime(h);
    Wait(h, WaitKind::RealSeconds, (time ? time->unscaledTime : 0) + seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    Wait(h, WaitKind::Condition, 0);
    if (RoutineTask* task = h.promise().task) task->condition = std::move(condition);
}

}  // namespace engine
