#pragma once
// Runs one piece of work away from the frame: slow reading, parsing and syncing to disk must not
// make a frame wait. The work gets a thread of its own where the platform has threads; where it
// has none (the browser build), or no thread can be started, it runs at once on the caller's
// thread. The caller polls done() from its frames (a routine's WaitUntil) and then takes the
// result, or, where the result must arrive at a fixed frame (so that a run replays the same),
// gives the work a fixed number of frames and then Wait()s for it. Destroying the task waits for
// the work, so nothing it touches outlives its owner.
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace engine {

class WorkerTask {
  public:
    explicit WorkerTask(std::function<void()> work);
    ~WorkerTask();
    WorkerTask(const WorkerTask&) = delete;
    WorkerTask& operator=(const WorkerTask&) = delete;

    // True once the work has finished; what it wrote is then visible to the caller's thread.
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Blocks until the work has finished.
    void Wait();

  private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// A WorkerTask that computes a value. The work must not touch the runtime, its objects or the
// log: it sees only what it was given.
template <class T>
class WorkerResult {
  public:
    explicit WorkerResult(std::function<T()> work)
        : task_([this, w = std::move(work)] { value_ = w(); }) {}

    bool done() const { return task_.done(); }
    void Wait() { task_.Wait(); }
    // Only once done() or after Wait().
    T& value() { return value_; }

  private:
    T value_{};
    WorkerTask task_;  // declared last: it is joined before the value goes
};

}  // namespace engine
