// A steady collision step (moving bodies, triggers firing, separation, ray casts from scripts)
// must not touch the heap once its buffers have grown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// The replacement pair below is matched; GCC cannot see that through inlining at -O2.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "PhysicsTestScene.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Physics.h"

namespace {
long gAllocations = 0;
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

namespace engine {
namespace {

using testing::Body;
using testing::MakeBox;

// Paces back and forth, looking ahead with a ray each step.
class Pacer : public Behaviour {
    BB_COMPONENT(Pacer)
  public:
    Pacer() = default;
    Pacer(const Pacer& o) : Behaviour(o) {}
    void FixedUpdate() override {
        if (++steps % 40 == 0) speed = -speed;
        transform()->Translate({speed, 0, 0}, Space::World);
        RaycastHit hit;
        hits += Physics::Raycast(transform()->position(), {speed, 0, 0}, hit, 3.0f);
    }
    float speed = 0.05f;
    int steps = 0;
    int hits = 0;
};

class Counter : public Component {
    BB_COMPONENT(Counter)
  public:
    Counter() = default;
    Counter(const Counter& o) : Component(o) {}
    void OnTriggerEnter(Collider*) override { ++events; }
    void OnTriggerStay(Collider*) override { ++events; }
    void OnTriggerExit(Collider*) override { ++events; }
    int events = 0;
};

TEST(Allocation, SteadyCollisionStepsDoNotAllocate) {
    Runtime rt;
    Counter* counter = nullptr;
    for (int i = 0; i < 20; ++i) {
        const float x = static_cast<float>(i % 5) * 3, z = static_cast<float>(i / 5) * 3;
        MakeBox(rt, "pacer", {x, 0, z}, {1, 1, 1}, i % 2 ? Body::Kinematic : Body::Dynamic)
            ->AddComponent<Pacer>();
        GameObject* zone = MakeBox(rt, "zone", {x + 1, 0, z}, {1, 1, 1}, Body::None, true);
        if (!counter) counter = zone->AddComponent<Counter>();
        MakeBox(rt, "wall", {x - 1.6f, 0, z + 0.3f}, {0.5f, 2, 2});
    }
    for (int i = 0; i < 200; ++i) rt.Step(0.02f);
    const int eventsBefore = counter->events;
    gAllocations = 0;
    for (int i = 0; i < 200; ++i) rt.Step(0.02f);
    const long allocations = gAllocations;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(counter->events, eventsBefore);
}

}  // namespace
}  // namespace engine
