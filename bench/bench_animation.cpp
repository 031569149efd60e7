// An interface with 200 running animated elements of every kind: one frame of their routines.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/math/AnimationCurve.h"
#include "game/ui/animation/ElementCanvasGroupAplhaChangeAC.h"
#include "game/ui/animation/ElementImageColorChangeAC.h"
#include "game/ui/animation/ElementMoveAC.h"
#include "game/ui/animation/ElementMoveMultipleAC.h"
#include "game/ui/animation/ElementRectMoveAC.h"
#include "game/ui/animation/ElementRectMoveMultipleAC.h"
#include "game/ui/animation/ElementScaleAC.h"
#include "game/ui/animation/ElementSimpleRotationAC.h"

using namespace engine;
using namespace bladebolt;

namespace {

using AC = AnimatedElementController;

// An ease-out with an overshoot, as the panels use: three keys, so a real curve evaluation.
AnimationCurve Overshoot() {
    // The value climbs past its goal to 1.08 at time 0.7 and settles back to 1 at time 1, so an
    // element briefly goes beyond its target.
    return AnimationCurve{{0, 0, 0, 3}, {0.7f, 1.08f, 0, 0}, {1, 1, 0, 0}};
}

// The caller names T and the compiler deduces Setup from the lambda. Defaults are written first,
// then setup may override them, and the animation is switched on last, when the fields hold their
// final values.
template <class T, class Setup>
void Add(Runtime& rt, Setup setup) {
    GameObject* go = rt.CreateObject("element");
    go->AddComponent<RectTransform>();
    T* element = go->AddComponent<T>();
    // Resolved at compile time: an element type without a member called curve drops this
    // assignment, so one helper fits all eight types.
    if constexpr (requires { element->curve; }) element->curve = Overshoot();
    element->animationType = AC::PINGPONG;
    setup(*element);
    element->SwitchAnimation(true);
}

void BM_Frame200AnimatedElements(benchmark::State& state) {
    Runtime rt;
    rt.MakeCurrent();
    // Each pass adds one element of each of the eight kinds, so 25 passes make 200.
    for (int i = 0; i < 25; ++i) {
        Add<ElementScaleAC>(rt, [](auto&) {});
        Add<ElementMoveAC>(rt, [](auto& e) { e.destinyPosition = {0, 400, 0}; });
        Add<ElementRectMoveAC>(rt, [](auto& e) { e.destinyMaxAnchor = {1, 1}; });
        Add<ElementMoveMultipleAC>(rt, [](auto& e) {
            e.destinyPositions = {{1, 0, 0}, {1, 1, 0}};
        });
        Add<ElementRectMoveMultipleAC>(rt, [](auto& e) {
            // The chained assignment gives both lists the same two stops, so the minimum and
            // maximum anchors coincide at each stop.
            e.destinyMinAnchors = e.destinyMaxAnchors = {{0.5f, 0.5f}, {1, 1}};
        });
        Add<ElementImageColorChangeAC>(rt, [](auto& e) { e.targetColor = {1, 0, 0, 1}; });
        Add<ElementCanvasGroupAplhaChangeAC>(rt, [](auto&) {});
        Add<ElementSimpleRotationAC>(rt, [](auto&) {});
    }
    // Ten untimed frames keep the cost of the first ones out of the measurement.
    for (int i = 0; i < 10; ++i) rt.Step(1 / 60.f);
    for (auto _ : state) rt.Step(1 / 60.f);
    state.counters["routines"] = static_cast<double>(rt.routines().waitingCount());
}
BENCHMARK(BM_Frame200AnimatedElements)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
