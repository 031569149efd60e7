#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

struct Calls {
    int fixed = 0, update = 0, late = 0;
};

// Each hook first calls its base class's, as a game's subclass may.
class CallsBase : public Behaviour {
    BB_COMPONENT(CallsBase)
  public:
    Calls calls;
    void FixedUpdate() override {
        Behaviour::FixedUpdate();
        ++calls.fixed;
    }
    void Update() override {
        Behaviour::Update();
        ++calls.update;
    }
    void LateUpdate() override {
        Behaviour::LateUpdate();
        ++calls.late;
    }
};

// Overrides only Update, in a base that is not itself registered.
class Walker : public Behaviour {
  public:
    int walks = 0;
    void Update() override { ++walks; }
};

// Inherits Walker's Update without declaring one.
class QuietWalker final : public Walker {
    BB_COMPONENT(QuietWalker)
};

// Adds to Walker's Update and calls it.
class Runner final : public Walker {
    BB_COMPONENT(Runner)
  public:
    int runs = 0;
    void Update() override {
        Walker::Update();
        ++runs;
    }
};

class NoHooks final : public Behaviour {
    BB_COMPONENT(NoHooks)
};

struct HookTest : ::testing::Test {
    Runtime rt;
    template <class T>
    T* Make() {
        return rt.CreateObject()->AddComponent<T>();
    }
    void Frames(int n) {
        // Three 0.02 s fixed steps fit in 0.06 s frames: one per frame is enough to count.
        for (int i = 0; i < n; ++i) rt.Step(0.02f);
    }
};

TEST_F(HookTest, AnOverrideThatCallsItsBaseKeepsBeingCalled) {
    auto* b = Make<CallsBase>();
    Frames(4);
    EXPECT_EQ(b->calls.update, 4);
    EXPECT_EQ(b->calls.late, 4);
    EXPECT_EQ(b->calls.fixed, 4);
}

TEST_F(HookTest, HooksDeclaredInAnIntermediateBaseAreCalled) {
    auto* quiet = Make<QuietWalker>();
    auto* runner = Make<Runner>();
    Frames(3);
    EXPECT_EQ(quiet->walks, 3);
    EXPECT_EQ(runner->walks, 3);
    EXPECT_EQ(runner->runs, 3);
}

TEST_F(HookTest, TheMaskNamesWhatTheTypeOverrides) {
    const struct {
        const Component* c;
        Component::HookMask hooks;
    } cases[] = {
        {Make<CallsBase>(),
         Component::kFixedUpdateHook | Component::kUpdateHook | Component::kLateUpdateHook},
        {Make<QuietWalker>(), Component::kUpdateHook},
        {Make<Runner>(), Component::kUpdateHook},
        {Make<NoHooks>(), 0},
        {rt.CreateObject()->transform(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.c->hooks(), c.hooks) << c.c->TypeName();
}

TEST_F(HookTest, ClonesKeepTheirTypesHooks) {
    auto* runner = Make<Runner>();
    GameObject* copy = rt.Instantiate(*runner->gameObject());
    auto* twin = copy->GetComponent<Runner>();
    Frames(2);
    EXPECT_EQ(twin->hooks(), Component::kUpdateHook);
    EXPECT_EQ(twin->runs, 2);
}

}  // namespace
