// Frame loop, routines and cloning costs of the engine core.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Idle : public Behaviour {
    BB_COMPONENT(Idle)
  public:
    // The empty body leaves only the engine's cost of reaching each behaviour to be measured.
    void Update() override {}
};

class Waiter : public Behaviour {
    BB_COMPONENT(Waiter)
  public:
    int resumed = 0;
    // The loop has no exit. Each pass suspends at co_await, which hands control back to the
    // scheduler; without that suspension the first resume would never return.
    Routine Loop() {
        for (;;) {
            ++resumed;
            co_await NextFrame{};
        }
    }
};

class Data : public Component {
    BB_COMPONENT(Data)
  public:
    // Eight floats are 32 bytes of state in each component; the template of ten objects with four
    // of these holds 1,280 bytes in such arrays.
    float values[8] = {};
};

void BM_FrameWith10kBehaviours(benchmark::State& state) {
    Runtime rt;
    rt.MakeCurrent();
    for (int i = 0; i < 10000; ++i) rt.CreateObject("b")->AddComponent<Idle>();
    // The first frame after creating the objects is run untimed, so one-off work does not enter
    // the figures.
    rt.Step(1 / 60.f);
    for (auto _ : state) rt.Step(1 / 60.f);
}
BENCHMARK(BM_FrameWith10kBehaviours)->Unit(benchmark::kMillisecond);

void BM_Resume10kRoutines(benchmark::State& state) {
    Runtime rt;
    rt.MakeCurrent();
    for (int i = 0; i < 10000; ++i) {
        auto* w = rt.CreateObject("w")->AddComponent<Waiter>();
        w->StartRoutine("loop", w->Loop());
    }
    rt.Step(1 / 60.f);
    for (auto _ : state) rt.Step(1 / 60.f);
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMillisecond);

void BM_CloneTemplate10x5(benchmark::State& state) {
    Runtime rt;
    rt.MakeCurrent();
    GameObject* root = rt.CreateStagedObject("root");
    for (int c = 0; c < 4; ++c) root->AddComponent<Data>();
    root->AddComponent<Idle>();
    for (int i = 0; i < 9; ++i) {
        GameObject* child = rt.CreateStagedObject("part");
        child->transform()->SetParent(root->transform());
        for (int c = 0; c < 4; ++c) child->AddComponent<Data>();
        child->AddComponent<Idle>();
    }
    for (auto _ : state) {
        GameObject* clone = rt.Instantiate(*root, {1, 0, 1}, Quaternion::identity());
        // Each clone is destroyed off the clock: only Instantiate is timed, and the world does not
        // grow with the number of iterations.
        state.PauseTiming();
        rt.DestroyImmediate(clone);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneTemplate10x5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
