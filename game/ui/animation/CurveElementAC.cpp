/*
 * Runs a curve-driven element as one routine. Play works out the speed, lets BeginPass prepare the
 * values and starts Animate, which steps once a frame. Step turns progress into a curve factor for
 * PutAtFactor and hands over to OnTargetReached or OnStartReached at either end. Those decide by
 * mode whether to finish, restart or turn round, and isAnimationFinished is what ends the loop.
 */
#include "game/ui/animation/CurveElementAC.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace bladebolt {

void CurveElementAC::OnEnable() {
    PrepareOnEnable();
    if (!autoStartOnEnable) return;
    isAnimating = true;
    Reset();
    Play();
}

void CurveElementAC::OnDisable() {
    // An element that is not animating keeps the value it has when disabled.
    if (!isAnimating) return;
    isAnimating = false;
    Stop();
    Reset();
}

void CurveElementAC::Play() {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    // Duration 2 gives speed 0.5, so a frame of 0.1 seconds adds 0.05 progress.
    speed = duration > 0 ? 1.0f / duration : 0.0f;
    isPlayingBackwards = false;
    isAnimationFinished = false;
    // Playing a running element starts its pass over, rather than adding a second routine that
    // steps it twice per frame.
    const bool wasRunning = IsRoutineRunning(RoutineName());
    StopRoutine(RoutineName());
    StopRoutine(kWaitRoutineName);
    if (!BeginPass()) return;
    if (wasRunning) Reset();
    StartRoutine(RoutineName(), Animate());
}

void CurveElementAC::Stop() {
    isAnimationFinished = true;
    PutAtStopValue();
    StopRoutine(RoutineName());
    StopRoutine(kWaitRoutineName);
}

engine::Routine CurveElementAC::Animate() {
    co_await WaitBeforeFirstStep(delay);
    while (!isAnimationFinished) {
        Step(engine::Time::deltaTime());
        co_await engine::NextFrame{};
    }
    isAnimating = false;
    Stop();
    Reset();
}

void CurveElementAC::Step(float deltaTime) {
    if (!IsKnownMode()) return;
    const bool backwards = isPlayingBackwards && IsPingPong();
    progress += backwards ? -ProgressStep(deltaTime) : ProgressStep(deltaTime);
    // Progress may already be past 1 here (0.95 + 0.1 = 1.05); the end action below then puts the
    // exact target.
    PutAtFactor(curve.Evaluate(progress));
    if (!backwards && progress >= 1)
        OnTargetReached();
    else if (backwards && progress <= 0)
        OnStartReached();
    AfterStep();
}

void CurveElementAC::OnTargetReached() {
    PutAtTarget();
    switch (animationType) {
        case SINGLE:
            progress = 1;
            isAnimationFinished = true;
            break;
        case LOOP:
            // The overshoot is dropped: 1.05 becomes 0, not 0.05.
            progress = 0;
            break;
        // Both ping-pong modes land here, since Step returns early for unknown ones.
        default:
            progress = 1;
            isPlayingBackwards = true;
            break;
    }
}

void CurveElementAC::OnStartReached() {
    PutAtStart();
    progress = 0;
    isPlayingBackwards = false;
    if (animationType == PINGPONGONCE) isAnimationFinished = true;
}

}  // namespace bladebolt
