// A steady frame of behaviours and routines must not touch the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pair below is matched; GCC cannot see that through inlining at -O2.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

class Busy : public Behaviour {
    BB_COMPONENT(Busy)
  public:
    int n = 0;
    void Update() override { ++n; }
    void FixedUpdate() override { ++n; }
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            co_await WaitForSeconds(0.05f);
        }
    }
};

TEST(AllocationTest, SteadyFrameOfBehavioursAndRoutinesAllocatesNothing) {
    Runtime rt;
    for (int i = 0; i < 1000; ++i) {
        auto* b = rt.CreateObject("b")->AddComponent<Busy>();
        b->StartRoutine("loop", b->Loop());
    }
    for (int i = 0; i < 10; ++i) rt.Step(1 / 60.f);  // warm up: lists reach their size
    long before = gAllocations.load();
    for (int i = 0; i < 120; ++i) rt.Step(1 / 60.f);
    EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
