// A steady frame of behaviours and routines must not touch the heap.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "tests/support/CountingAllocator.h"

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
    long before = engine::test::AllocationCount();
    for (int i = 0; i < 120; ++i) rt.Step(1 / 60.f);
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
}

}  // namespace
