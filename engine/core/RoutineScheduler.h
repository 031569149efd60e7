/*
 * A RoutineTask holds one started routine with the wait it is parked on, and a DelayedCall holds
 * one timed callback. The scheduler owns both and ties them to a Behaviour, whose own routine list
 * has to agree with tasks_. Start, Stop and Resume drive the tasks, while AddCall and RunDueCalls
 * drive the calls. The frame and time getters return what the latest Resume was given.
 */
#pragma once
// Keeps the routines that are waiting and resumes the ones whose wait is over.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

struct RoutineTask {
    Behaviour* owner = nullptr;
    std::string name;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine, whose wait is pending
    WaitKind wait = WaitKind::None;
    // Clock value at which a seconds wait ends, on the game or the real clock depending on wait.
    double until = 0;
    int frame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    // Position in tasks_, rewritten by Sweep; Release uses it to blank the slot without a search.
    size_t index = 0;
};

struct DelayedCall {
    Behaviour* owner = nullptr;
    std::string name;
    double due = 0;
    // Zero or less means the call runs once.
    float repeat = 0;
    std::function<void()> fn;
    bool cancelled = false;
};

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();

    RoutineTask* Start(Behaviour* owner, std::string name, Routine routine);
    void Stop(RoutineTask* task);
    void StopNamed(Behaviour* owner, std::string_view name);
    void StopAll(Behaviour* owner);
    void Resume(int frame, double gameTime, double realTime);

    void AddCall(DelayedCall call);
    void CancelCalls(Behaviour* owner, std::string_view name, bool all);
    bool HasCall(const Behaviour* owner, std::string_view name) const;
    void RunDueCalls(double gameTime);

    // The task whose routine is running now (waits register on it).
    RoutineTask* current() const { return current_; }
    int frame() const { return frame_; }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    size_t waitingCount() const { return tasks_.size(); }

  private:
    void RunTask(RoutineTask* task);
    void Release(RoutineTask* task);
    void Sweep();

    std::vector<RoutineTask*> tasks_;
    // Released records, kept for Start to reuse.
    std::vector<RoutineTask*> free_;
    std::vector<DelayedCall> calls_;
    std::vector<DelayedCall> dueCalls_;
    RoutineTask* current_ = nullptr;
    int frame_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
