/*
 * Runs coroutines and timed callbacks for behaviours. Start gives a routine a task record and runs
 * it at once to its first wait; Resume tests the waiting tasks and hands the due ones to RunTask,
 * which releases a task that finished or was asked to stop. Release only blanks the slot in tasks_
 * and recycles the record through free_, so slots keep their indexes until Sweep closes the gaps.
 * Delayed calls take a separate path, moving from calls_ to dueCalls_ before they run.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (RoutineTask* t : tasks_) {
        // A null slot belongs to a released task whose record is already in free_, so no record is
        // deleted twice.
        if (!t) continue;
        if (t->root) t->root.destroy();
        delete t;
    }
    for (RoutineTask* t : free_) delete t;
}

RoutineTask* RoutineScheduler::Start(Behaviour* owner, std::string name, Routine routine) {
    if (!routine.valid()) return nullptr;
    RoutineTask* task;
    if (!free_.empty()) {
        task = free_.back();
        free_.pop_back();
        *task = RoutineTask{};
    } else {
        task = new RoutineTask;
    }
    task->owner = owner;
    task->name = std::move(name);
    task->root = routine.release();
    task->leaf = task->root;
    task->root.promise().task = task;
    task->index = tasks_.size();
    tasks_.push_back(task);
    owner->routines_.push_back(task);
    RunTask(task);
    return task;
}

void RoutineScheduler::RunTask(RoutineTask* task) {
    // A routine can start another one, so runs nest and the outer task becomes current again
    // afterwards.
    RoutineTask* previous = current_;
    current_ = task;
    task->running = true;
    // Cleared before resuming, because the routine sets its next wait during resume.
    task->wait = WaitKind::None;
    task->leaf.resume();
    task->running = false;
    current_ = previous;
    if (task->finished || task->stopRequested) Release(task);
}

void RoutineScheduler::Stop(RoutineTask* task) {
    if (!task || task->owner == nullptr) return;
    if (task->running) {
        task->stopRequested = true;  // destroyed once it reaches its next wait
        return;
    }
    Release(task);
}

void RoutineScheduler::StopNamed(Behaviour* owner, std::string_view name) {
    // Copy: Stop edits the owner's list.
    for (size_t i = owner->routines_.size(); i-- > 0;) {
        if (i >= owner->routines_.size()) continue;
        RoutineTask* t = owner->routines_[i];
        if (t->name == name) Stop(t);
    }
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    for (size_t i = owner->routines_.size(); i-- > 0;) {
        if (i >= owner->routines_.size()) continue;
        Stop(owner->routines_[i]);
    }
}

void RoutineScheduler::Release(RoutineTask* task) {
    Behaviour* owner = task->owner;
    if (!owner) return;
    // A null owner marks the task as released, so a second Stop or Release returns early, even one
    // made while root.destroy() runs.
    task->owner = nullptr;
    auto& list = owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), task), list.end());
    Routine::Handle root = task->root;
    task->root = nullptr;
    task->leaf = nullptr;
    task->condition = nullptr;
    tasks_[task->index] = nullptr;
    dirty_ = true;
    free_.push_back(task);
    if (root) root.destroy();
}

void RoutineScheduler::Resume(int frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
    // Tasks started during the pass land past n and are first tested in the next Resume.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i];
        if (!t || t->running) continue;
        bool due = false;
        switch (t->wait) {
            case WaitKind::NextFrame:
                due = frame > t->frame;
                break;
            case WaitKind::GameSeconds:
                due = gameTime >= t->until;
                break;
            case WaitKind::RealSeconds:
                due = realTime >= t->until;
                break;
            case WaitKind::Condition:
                due = !t->condition || t->condition();
                break;
            case WaitKind::None:
                due = false;
                break;
        }
        if (due) RunTask(t);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (!dirty_) return;
    size_t out = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (!tasks_[i]) continue;
        tasks_[i]->index = out;
        // [A, null, C] becomes [A, C], and C's index goes from 2 to 1.
        tasks_[out++] = tasks_[i];
    }
    tasks_.resize(out);
    dirty_ = false;
}

void RoutineScheduler::AddCall(DelayedCall call) {
    calls_.push_back(std::move(call));
}

void RoutineScheduler::CancelCalls(Behaviour* owner, std::string_view name, bool all) {
    // Entries are only flagged, since RunDueCalls may be walking dueCalls_; a call cancelled by an
    // earlier one in the same pass is skipped.
    for (auto* list : {&calls_, &dueCalls_})
        for (DelayedCall& c : *list)
            if (c.owner == owner && (all || c.name == name)) c.cancelled = true;
}

bool RoutineScheduler::HasCall(const Behaviour* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return c.owner == owner && !c.cancelled && c.name == name;
    });
}

void RoutineScheduler::RunDueCalls(double gameTime) {
    if (calls_.empty()) return;
    dueCalls_.clear();
    // The flag is set after the move, so the entry in dueCalls_ stays uncancelled while the one
    // left behind in calls_ is erased below.
    for (DelayedCall& c : calls_)
        if (!c.cancelled && gameTime >= c.due)
            dueCalls_.push_back(std::move(c)), c.cancelled = true;
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const DelayedCall& c) { return c.cancelled; }),
                 calls_.end());
    for (size_t i = 0; i < dueCalls_.size(); ++i) {
        if (dueCalls_[i].cancelled) continue;
        DelayedCall& c = dueCalls_[i];
        if (c.repeat > 0) {
            // Queued before fn runs, so fn can cancel its own repeats. Counting from due keeps the
            // beat: due 2.0 with repeat 0.5, run at 2.1, is next due at 2.5.
            DelayedCall again = c;
            again.due = c.due + c.repeat;
            calls_.push_back(std::move(again));
        }
        if (c.fn) c.fn();
    }
    dueCalls_.clear();
}

}  // namespace engine
