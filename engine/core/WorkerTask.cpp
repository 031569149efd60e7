#include "engine/core/WorkerTask.h"

#include <system_error>

namespace engine {

WorkerTask::WorkerTask(std::function<void()> work) {
    auto run = [this, w = std::move(work)] {
        w();
        done_.store(true, std::memory_order_release);
    };
#ifdef __EMSCRIPTEN__
    run();
#else
    try {
        thread_ = std::thread(run);
    } catch (const std::system_error&) {
        run();  // no thread to be had: late is better than never
    }
#endif
}

void WorkerTask::Wait() {
    if (thread_.joinable()) thread_.join();
}

WorkerTask::~WorkerTask() {
    Wait();
}

}  // namespace engine
