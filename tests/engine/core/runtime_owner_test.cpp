#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Counts its frames and keeps a routine waiting, so deactivation has routines to stop.
class Ticker : public Behaviour {
    BB_COMPONENT(Ticker)
  public:
    int updates = 0;
    int disables = 0;
    void OnEnable() override { StartRoutine("wait", Wait()); }
    void Update() override { ++updates; }
    void OnDisable() override { ++disables; }

  private:
    Routine Wait() {
        for (;;) co_await NextFrame{};
    }
};

Ticker* MakeTicker(Runtime& rt, const char* name) {
    GameObject* go = rt.CreateStagedObject(name);
    auto* t = go->AddComponent<Ticker>();
    rt.MakeLive({go});
    return t;
}

}  // namespace

TEST(RuntimeOwnerTest, ObjectsKnowTheRuntimeThatHoldsThem) {
    Runtime a;
    Runtime b;
    GameObject* go = a.CreateObject("x");
    auto* t = go->AddComponent<Ticker>();
    EXPECT_EQ(go->runtime(), &a);
    EXPECT_EQ(t->runtime(), &a);
    GameObject loose("loose");
    EXPECT_EQ(loose.runtime(), nullptr);
}

TEST(RuntimeOwnerTest, ARuntimeBecomesCurrentOnlyWhenMadeSoOrStepped) {
    Runtime a;
    a.MakeCurrent();
    {
        Runtime scratch;
        EXPECT_EQ(Runtime::Current(), &a);
        scratch.Step(1 / 60.f);
        EXPECT_EQ(Runtime::Current(), &scratch);
        a.MakeCurrent();
    }
    EXPECT_EQ(Runtime::Current(), &a);
}

TEST(RuntimeOwnerTest, TwoRuntimesUpdateOnlyTheirOwnObjects) {
    Runtime a;
    Runtime b;  // made while a's objects are still to come, as a scratch runtime is
    Ticker* ta = MakeTicker(a, "a");
    Ticker* tb = MakeTicker(b, "b");
    for (int i = 0; i < 3; ++i) {
        a.Step(1 / 60.f);
        b.Step(1 / 60.f);
    }
    a.Step(1 / 60.f);
    EXPECT_EQ(ta->updates, 4);
    EXPECT_EQ(tb->updates, 3);
    EXPECT_TRUE(ta->IsRoutineRunning("wait"));
    EXPECT_TRUE(tb->IsRoutineRunning("wait"));
}

TEST(RuntimeOwnerTest, DeactivationWhileAnotherRuntimeIsCurrentStopsInTheOwner) {
    Runtime a;
    Runtime b;
    Ticker* ta = MakeTicker(a, "a");
    Ticker* tb = MakeTicker(b, "b");
    a.Step(1 / 60.f);
    b.Step(1 / 60.f);  // b is current from here on
    ta->gameObject()->SetActive(false);
    EXPECT_EQ(ta->disables, 1);
    EXPECT_FALSE(ta->IsRoutineRunning("wait"));
    EXPECT_TRUE(tb->IsRoutineRunning("wait"));
    a.Step(1 / 60.f);
    b.Step(1 / 60.f);
    EXPECT_EQ(ta->updates, 1);
    EXPECT_EQ(tb->updates, 2);
    ta->SetEnabled(false);  // on an inactive object: nothing to stop
    ta->gameObject()->SetActive(true);
    tb->SetEnabled(false);
    a.Step(1 / 60.f);
    EXPECT_EQ(ta->updates, 1);  // still disabled
    ta->SetEnabled(true);
    a.Step(1 / 60.f);
    EXPECT_EQ(ta->updates, 2);
    EXPECT_EQ(tb->updates, 2);
    EXPECT_EQ(tb->disables, 1);
}

TEST(RuntimeOwnerTest, DestructionAndAttachmentGoToTheOwner) {
    Runtime a;
    Runtime b;
    GameObject* go = a.CreateObject("a");
    b.MakeCurrent();
    auto* t = go->AddComponent<Ticker>();  // wakes and enables in a
    EXPECT_TRUE(t->isActiveAndEnabled());
    EXPECT_TRUE(t->IsRoutineRunning("wait"));
    Ref<GameObject> ref(go);
    b.Destroy(go);  // asked of the other runtime: done by the owner, at the end of its frame
    b.Step(1 / 60.f);
    EXPECT_TRUE(ref);
    a.Step(1 / 60.f);
    EXPECT_FALSE(ref);
}
