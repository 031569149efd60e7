// A steady collision step (moving bodies, triggers firing, separation, ray casts from scripts)
// must not touch the heap once its buffers have grown.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Physics.h"
#include "tests/support/CountingAllocator.h"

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
    // Pooled shots going off and on inside a zone, the way a projectile pool recycles them.
    std::vector<GameObject*> shots;
    for (int i = 0; i < 4; ++i)
        shots.push_back(MakeBox(rt, "shot", {1, 0, 0}, {0.2f, 0.2f, 0.2f}, Body::Kinematic, true));
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            GameObject* shot = shots[static_cast<size_t>(i) % shots.size()];
            if (i % 3 == 0) shot->SetActive(!shot->activeSelf());
            rt.Step(0.02f);
        }
    };
    run(200);
    const int eventsBefore = counter->events;
    const long before = engine::test::AllocationCount();
    run(200);
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    EXPECT_GT(counter->events, eventsBefore);
}

}  // namespace
}  // namespace engine
