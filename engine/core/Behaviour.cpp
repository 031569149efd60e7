/*
 * Hands a behaviour's routines and delayed calls to the scheduler of the runtime its object
 * belongs to, naming the behaviour as owner. The runtime is looked up again for each request, so
 * without an object or runtime the requests are dropped silently and IsInvoking answers false.
 * IsRoutineRunning needs no scheduler: it reads the behaviour's own task list.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/RegistryHooks.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Routines and delayed calls live with the runtime that runs the behaviour's object.
RoutineScheduler* Scheduler(const Behaviour& b) {
    Runtime* rt = b.runtime();
    return rt ? &rt->routines() : nullptr;
}
}  // namespace

void (*gInvokeOperation)(Behaviour&, std::string_view) = nullptr;

// Delayed calls hold a raw pointer to this behaviour, so they must go before its memory does.
Behaviour::~Behaviour() {
    if (RoutineScheduler* s = Scheduler(*this)) {
        s->StopAll(this);
        s->CancelCalls(this, {}, true);
    }
}

void Behaviour::StartRoutine(std::string name, Routine routine) {
    RoutineScheduler* s = Scheduler(*this);
    if (!s) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("routine \"{}\" not started: \"{}\" is inactive", name, objectName());
        return;
    }
    s->Start(this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) {
    if (RoutineScheduler* s = Scheduler(*this)) s->StopNamed(this, name);
}

void Behaviour::StopAllRoutines() {
    if (RoutineScheduler* s = Scheduler(*this)) s->StopAll(this);
}

bool Behaviour::IsRoutineRunning(std::string_view name) const {
    // A task asked to stop may still be listed but no longer counts as running.
    for (const RoutineTask* t : routines_)
        if (t->name == name && !t->stopRequested) return true;
    return false;
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn, float repeatRate) {
    RoutineScheduler* s = Scheduler(*this);
    if (!s) return;
    DelayedCall call;
    call.owner = this;
    call.name = std::move(name);
    // A negative delay counts as none: at time 10, a delay of 2.5 gives 12.5 and -1 gives 10.
    call.due = runtime()->time().time + std::max(0.0f, delay);
    call.repeat = repeatRate;
    call.fn = std::move(fn);
    s->AddCall(std::move(call));
}

void Behaviour::Invoke(std::string name, float delay) {
    std::string op = name;
    Invoke(std::move(name), delay, [this, op] {
        // Read when the call falls due, so the hook may be set after scheduling.
        if (gInvokeOperation)
            gInvokeOperation(*this, op);
        else
            Log::Warning("no operation \"{}\" to invoke", op);
    });
}

void Behaviour::CancelInvoke(std::string_view name) {
    if (RoutineScheduler* s = Scheduler(*this)) s->CancelCalls(this, name, false);
}

void Behaviour::CancelInvoke() {
    if (RoutineScheduler* s = Scheduler(*this)) s->CancelCalls(this, {}, true);
}

bool Behaviour::IsInvoking(std::string_view name) const {
    RoutineScheduler* s = Scheduler(*this);
    return s && s->HasCall(this, name);
}

}  // namespace engine
