#include "game/ui/animation/ElementSimpleRotationAC.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/util/TransformExtensions.h"

namespace bladebolt {

namespace {
constexpr const char* kRoutineName = "Rotate";
}

void ElementSimpleRotationAC::OnEnable() {
    if (!autoStartOnEnable) return;
    isAnimating = true;
    Reset();
    Play();
}

void ElementSimpleRotationAC::OnDisable() {
    if (!isAnimating) return;
    isAnimating = false;
    Stop();
    Reset();
}

void ElementSimpleRotationAC::Play() {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    // A turn that takes no time has no speed: the element stands still rather than spinning to
    // an endless angle.
    speed = duration > 0 ? 360.0f / duration : 0.0f;
    isAnimationFinished = false;
    if (setStartingRotationAtStart) SetLocalRotationZ(*transform(), startRotation);
    // Playing a running element starts its pass over, rather than adding a second routine that
    // steps it twice per frame.
    if (IsRoutineRunning(kRoutineName)) Reset();
    StopRoutine(kRoutineName);
    StopRoutine(kWaitRoutineName);
    StartRoutine(kRoutineName, Rotate());
}

void ElementSimpleRotationAC::Stop() {
    isAnimationFinished = true;
    if (setStartingRotationAtStop) SetLocalRotationZ(*transform(), startRotation);
    StopRoutine(kRoutineName);
    StopRoutine(kWaitRoutineName);
}

engine::Routine ElementSimpleRotationAC::Rotate() {
    co_await WaitBeforeFirstStep(delay);
    while (!isAnimationFinished) {
        Step(engine::Time::deltaTime());
        co_await engine::NextFrame{};
    }
    isAnimating = false;
    Stop();
    Reset();
}

void ElementSimpleRotationAC::Step(float deltaTime) {
    if (animationType < SINGLE || animationType > PINGPONGONCE) return;
    const float turn = deltaTime * speed;
    progress += turn;
    const float z = transform()->localEulerAngles().z;
    SetLocalRotationZ(*transform(), rotateClockwise ? z - turn : z + turn);
}

}  // namespace bladebolt
